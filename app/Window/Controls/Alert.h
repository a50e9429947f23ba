#pragma once

#include <QMessageBox>
#include <QString>

// The one way the application asks or tells something in an alert. What an alert asks stands in
// its body, its question in bold and the explanation under it; its window is titled with the
// application's name only, since a window manager that draws no titles (a tiling one, say) would
// hide whatever stood there. Main thread only.
namespace tarvi::Alert {

// The title every alert window carries.
QString windowTitle();

// An alert standing over `over` (window-modal; application-modal without one), not yet shown and
// with no buttons: the caller adds them and opens it. It belongs to `over`, or to the caller
// without one.
QMessageBox* make(QMessageBox::Icon icon, const QString& question, const QString& explanation, QWidget* over);

// The question and its explanation as the one label of a dialog that has no more (the dialog that
// asks for a text): rich text, the question in bold.
QString labelText(const QString& question, const QString& explanation);

// An alert that only tells: OK closes it, and it deletes itself then.
void tell(QMessageBox::Icon icon, const QString& statement, const QString& explanation, QWidget* over);

}  // namespace tarvi::Alert
