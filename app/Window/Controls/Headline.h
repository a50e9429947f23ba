#pragma once

#include <QString>

namespace tarvi {

class ElidedLabel;

// The title of a sheet in the headline font, on one line. It asks for no width of its own: a
// title naming something long (a playbook, a video) is cut short with an ellipsis where the
// sheet's other content ends, the whole title then shown as its tooltip, rather than widening the
// sheet past its window.
ElidedLabel* headline(const QString& text);

}  // namespace tarvi
