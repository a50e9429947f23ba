#pragma once

#include <functional>

#include "platform/sound/SoundOutput.h"
#include "platform/system/Clock.h"

namespace tarvi {

// A sound output without a device: the clock's time counts as heard, and what is written is
// dropped (or handed to a listener, which is how tests hear it). Keeps at most half a second
// queued ahead, as a device would.
class SilentSoundOutput final : public SoundOutput {
public:
    // Told of each stretch of samples as it is queued.
    using Listener = std::function<void(std::span<const float>)>;

    explicit SilentSoundOutput(const Clock& clock, Listener listener = {})
        : clock_(clock), listener_(std::move(listener)) {}

    void start() override;
    void stop() override;
    std::size_t write(std::span<const float> samples) override;
    double dropUnsent() override;
    void finish() override {}
    double played() const override;
    double queued() const override;
    void setVolume(float) override {}

private:
    static constexpr double kAhead = 0.5;
    // What a device holds of the sound queued, as dropUnsent() keeps it.
    static constexpr double kHeld = 0.1;

    const Clock& clock_;
    Listener listener_;
    bool running_ = false;
    double startedAt_ = 0;
    double written_ = 0;
};

}  // namespace tarvi
