#include "platform/sound/SoundOutput.h"

#include "platform/sound/PulseSoundOutput.h"

namespace tarvi {

std::unique_ptr<SoundOutput> SoundOutput::standard(const Clock& clock) {
    return std::make_unique<PulseSoundOutput>(clock);
}

}  // namespace tarvi
