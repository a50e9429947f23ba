#pragma once

#include <QPlainTextEdit>

namespace tarvi {

// A multi-line editor of text where a tab is part of what is written (a playbook's source): Tab
// types a tab, and Ctrl+Tab and Ctrl+Shift+Tab move on to the next or the previous control, so
// that the keys never stay trapped in it. Main thread only.
class TabKeepingEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tarvi
