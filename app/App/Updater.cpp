#include "app/App/Updater.h"

#include <QMessageBox>

namespace tarvi::Updater {

void Controller::checkForUpdates(QWidget* over) {
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Check for Updates"),
                                QStringLiteral("Updates are not available in this build."), QMessageBox::Ok, over);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

Controller& controller() {
    static Controller made;
    return made;
}

}  // namespace tarvi::Updater
