/*
 * Builds alerts with a bold question and an explanation, as a message box or as rich text for a
 * dialog's label, showing the given words literally in both.
 */
#include "app/Window/Controls/Alert.h"

#include <QLabel>

namespace tarvi::Alert {

QString windowTitle() { return QStringLiteral("Tarvi"); }

QMessageBox* make(QMessageBox::Icon icon, const QString& question, const QString& explanation, QWidget* over) {
    auto* box = new QMessageBox(icon, windowTitle(), question, QMessageBox::NoButton, over);
    // Plain text whatever it holds (a name with "<" in it), made bold by its font.
    box->setTextFormat(Qt::PlainText);
    // The label is found by Qt's internal object name; if there is none, the question just stays
    // in its normal weight.
    if (auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        QFont bold = text->font();
        bold.setBold(true);
        text->setFont(bold);
    }
    if (!explanation.isEmpty()) {
        box->setInformativeText(explanation);
        // This label exists only once an informative text is set.
        if (auto* under = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            under->setTextFormat(Qt::PlainText);
    }
    if (over) box->setWindowModality(Qt::WindowModal);
    return box;
}

QString labelText(const QString& question, const QString& explanation) {
    QString text = QStringLiteral("<b>%1</b>").arg(question.toHtmlEscaped());
    if (!explanation.isEmpty()) text += QStringLiteral("<p>%1</p>").arg(explanation.toHtmlEscaped());
    return text;
}

// open() does not wait for an answer, so the box is on the heap and outlives this call.
void tell(QMessageBox::Icon icon, const QString& statement, const QString& explanation, QWidget* over) {
    QMessageBox* box = make(icon, statement, explanation, over);
    box->setStandardButtons(QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace tarvi::Alert
