#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

namespace tarvi {

class Clock;

// Where a preview's sound goes: 48 kHz, two channels, interleaved float samples. The amount
// heard since start() is the player's clock at normal speed. Main thread only.
class SoundOutput {
public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    virtual ~SoundOutput() = default;

    // Begins from silence, forgetting whatever was queued.
    virtual void start() = 0;
    // Falls silent, forgetting whatever was queued.
    virtual void stop() = 0;
    // Queues as many whole sample frames as there is room for; answers how many samples it took.
    virtual std::size_t write(std::span<const float> samples) = 0;
    // Forgets what is queued beyond what the device already holds, the run going on: what is
    // written next is heard right after that. Answers the seconds of the run written until then.
    virtual double dropUnsent() = 0;
    // Tells that the run's sound is all written: what is queued plays to its end, however short,
    // rather than waiting for more to start or go on with.
    virtual void finish() = 0;
    // Seconds heard since start().
    virtual double played() const = 0;
    // Seconds queued and not yet heard.
    virtual double queued() const = 0;
    virtual void setVolume(float volume) = 0;

    // The sound server's output, on the program's one connection, its stream named `plays` for
    // what it plays; where no server answers it runs silent, paced by the clock.
    static std::unique_ptr<SoundOutput> standard(const Clock& clock, const std::string& plays);
};

}  // namespace tarvi
