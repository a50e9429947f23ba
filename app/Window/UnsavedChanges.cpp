/*
 * Runs a modal warning and reports whether Discard was the answer; every other outcome counts as
 * no.
 */
#include "app/Window/UnsavedChanges.h"

#include "app/Window/Controls/Alert.h"

namespace tarvi::UnsavedChanges {

bool askToDrop(const QString& reason) {
    QMessageBox* question =
        Alert::make(QMessageBox::Warning, QStringLiteral("Close without the latest changes?"), reason, nullptr);
    question->setStandardButtons(QMessageBox::Discard | QMessageBox::Cancel);
    question->setDefaultButton(QMessageBox::Cancel);
    // Without a parent to free it, the alert deletes itself once closed.
    question->setAttribute(Qt::WA_DeleteOnClose);
    return question->exec() == QMessageBox::Discard;
}

}  // namespace tarvi::UnsavedChanges
