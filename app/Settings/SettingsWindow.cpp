/*
 * Builds the settings widget on the first show() and hands the same one back afterwards, through a
 * guarded pointer that reads null once the widget is destroyed. The recording flag is kept apart
 * from the widget, so it can be read and set while no window exists.
 */
#include "app/Settings/SettingsWindow.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>

#include "app/Editor/Keys.h"
#include "app/Editor/Preferences.h"
#include "app/MCP/MCPHost.h"
#include "app/Settings/KeyStore.h"
#include "app/Settings/SettingsTabs.h"
#include "platform/type/FontLookup.h"

namespace tarvi::SettingsWindow {

namespace {

QPointer<SettingsTabs>& held() {
    static QPointer<SettingsTabs> made;
    return made;
}

bool& flag() {
    static bool waiting = false;
    return waiting;
}

SettingsTabs* make() {
    auto* made = new SettingsTabs(SettingsServices{
        .preferences = Preferences::shared(),
        .keyStore = KeyStore::keyring(),
        .host = MCPHost::shared(),
        .keys = Keys::shared(),
        .fontFamilies = [] { return type::FontLookup::installedFamilies(); },
        .chooseFolder = GeneralPane::dialog(),
        .beep = [] { QApplication::beep(); },
    });
    // It lives until the application quits, and goes with the other windows then.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, made, &QObject::deleteLater);
    // Centres the window by the size it has before it is shown: 500 by 400 (centre 249, 199) on an
    // available area of 1000 by 800 at the origin (centre 499, 399) goes to 250, 200.
    made->move(made->screen()->availableGeometry().center() - made->rect().center());
    return made;
}

}  // namespace

void show() {
    if (!held()) held() = make();
    held()->show();
    held()->raise();
    held()->activateWindow();
}

SettingsTabs* window() { return held(); }

bool recording() { return flag(); }

void setRecording(bool on) { flag() = on; }

}  // namespace tarvi::SettingsWindow
