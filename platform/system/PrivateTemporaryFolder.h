#pragma once

#include "platform/system/Files.h"

namespace tarvi {

// A folder for temporary files that hold the user's material (sound, transcripts, logs of
// programs run on it): "tarvi-<uid>" in the system's temporary folder, made on first use, that
// only this user can enter (0700). Throws FileError when it cannot be made, or when what is
// there is not a folder of this user.
Path privateTemporaryFolder();

}  // namespace tarvi
