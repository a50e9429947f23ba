#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tarvi {

// What the add-footage sheets ask of this computer before they offer transcription and
// describing. Both questions look outside the process (the file system and PATH, the keyring
// over D-Bus), so they are asked on a worker; each function must be safe to call from any thread.
struct IntakeChecks {
    // What to install before whisper can transcribe here; nothing when it can.
    std::function<std::optional<std::string>()> whisperMissing;
    // Whether an OpenRouter key is stored.
    std::function<bool()> hasKey;

    // The checks against whisper's standard model and the stored key.
    static IntakeChecks ofThisComputer();
};

}  // namespace tarvi
