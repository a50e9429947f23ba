#pragma once

#include <functional>

class QLineEdit;

namespace tarvi {

// Makes `field` run `commit` when the user presses Return in it and each time it loses the
// keyboard focus (a click elsewhere, Tab), so an edit is never left unsaved. Gaining the focus
// runs nothing. Return followed by leaving runs `commit` twice with the same text, so `commit` must
// do nothing when the text has not changed. It reads the field itself; nothing here changes the
// text or the focus.
void committing(QLineEdit& field, std::function<void()> commit);

}  // namespace tarvi
