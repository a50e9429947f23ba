#pragma once

#include "app/Window/Library/ListenerBackend.h"

namespace tarvi {

class Clock;

// Previews decoded on a thread of their own, a short stretch ahead, and handed on the main thread
// to the sound device at 48 kHz, or to a silent output paced by the clock when there is no device.
class PcmListenerBackend final : public ListenerBackend {
public:
    explicit PcmListenerBackend(const Clock& clock) : clock_(clock) {}

    std::unique_ptr<Preview> play(const Path& file, double from, float volume) override;

private:
    const Clock& clock_;
};

}  // namespace tarvi
