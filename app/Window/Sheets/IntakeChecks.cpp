/*
 * Binds the two questions to whisper and the keyring; neither is asked until its function is
 * called.
 */
#include "app/Window/Sheets/IntakeChecks.h"

#include "app/Settings/Keychain.h"
#include "core/Transcription/Whisper.h"

namespace tarvi {

IntakeChecks IntakeChecks::ofThisComputer() {
    return {
        .whisperMissing = [] { return Whisper::missing(); },
        .hasKey = [] { return Keychain::openRouter().has_value(); },
    };
}

}  // namespace tarvi
