/*
 * Ties the interface to PulseSoundOutput here, so that its header need not include that class.
 */
#include "platform/sound/SoundOutput.h"

#include "platform/sound/PulseSoundOutput.h"

namespace tarvi {

std::unique_ptr<SoundOutput> SoundOutput::standard(const Clock& clock, const std::string& plays) {
    return std::make_unique<PulseSoundOutput>(clock, plays);
}

}  // namespace tarvi
