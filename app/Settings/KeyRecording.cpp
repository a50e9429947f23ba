/*
 * Holds one flag for the whole process, false at start, without locking.
 */
#include "app/Settings/KeyRecording.h"

namespace tarvi {

namespace {
bool recording = false;
}

bool keyRecordingActive() { return recording; }

void setKeyRecordingActive(bool active) { recording = active; }

}  // namespace tarvi
