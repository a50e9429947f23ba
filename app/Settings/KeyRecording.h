#pragma once

namespace tarvi {

// Whether the settings are recording a key for a command: keys typed then belong to the
// settings, and no project window turns them into commands. Main thread only.
bool keyRecordingActive();
void setKeyRecordingActive(bool active);

}  // namespace tarvi
