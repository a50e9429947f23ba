#pragma once

namespace tarvi {

class SettingsTabs;

// The application's one settings window, made the first time it is asked for and kept until the
// application quits: closing it only hides it, so it comes back on the tab it last showed with
// every pane as it was left. Main thread only.
namespace SettingsWindow {

// Makes the window on first use and brings it to the front.
void show();
// The window, or null before the first show().
SettingsTabs* window();

// Whether the Keys pane is waiting for a key: the project windows then leave every key alone.
bool recording();
// Set by the Keys pane alone.
void setRecording(bool on);

}  // namespace SettingsWindow

}  // namespace tarvi
