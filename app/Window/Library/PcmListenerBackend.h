#pragma once

#include <memory>

#include "app/Window/Library/ListenerBackend.h"

namespace tarvi {

class Clock;

// Previews decoded on a thread of their own, a short stretch ahead, and handed on the main thread
// to the sound device at 48 kHz, or to a silent output paced by the clock when there is no device.
// One output serves every preview for the backend's life, so that its stream is there when a
// preview starts and a short sound is heard from its first sample; a preview made takes it from
// the one before.
class PcmListenerBackend final : public ListenerBackend {
public:
    explicit PcmListenerBackend(const Clock& clock);
    ~PcmListenerBackend() override;

    std::unique_ptr<Preview> play(const Path& file, double from, float volume) override;

    struct Output;

private:
    std::shared_ptr<Output> output_;
};

}  // namespace tarvi
