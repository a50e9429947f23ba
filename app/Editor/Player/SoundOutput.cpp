/*
 * Picks PulseSoundOutput as the standard sound output and hands it the caller's clock.
 */
#include "app/Editor/Player/SoundOutput.h"

#include "app/Editor/Player/PulseSoundOutput.h"

namespace tarvi {

std::unique_ptr<SoundOutput> SoundOutput::standard(const Clock& clock) {
    return std::make_unique<PulseSoundOutput>(clock);
}

}  // namespace tarvi
