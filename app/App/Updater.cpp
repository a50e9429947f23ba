/*
 * Answers a request for updates with a message box, through one Controller shared by the whole
 * process.
 */
#include "app/App/Updater.h"

#include "app/Window/Controls/Alert.h"

namespace tarvi::Updater {

void Controller::checkForUpdates(QWidget* over) {
    Alert::tell(QMessageBox::Information, QStringLiteral("Updates are not available in this build."), {}, over);
}

Controller& controller() {
    static Controller made;
    return made;
}

}  // namespace tarvi::Updater
