#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/Support/MarkedSound.h"
#include "app/Support/SoundRecorder.h"

namespace tarvi {

class Clock;
class PipeDevice;
class PulseSoundOutput;
class SoundOutput;

// An output whose stream plays on the pipe device's sink (named as the stream is made), once the
// server took its stream; a failure where it never does.
std::unique_ptr<PulseSoundOutput> outputOnPipe(const Clock& clock);

// A run of marked sound (see MarkedSound) handed to `output` a tenth of a second at a time, as a
// player hands its sound on, the time heard read beside the steady clock after each turn.
class MarkedRun {
public:
    explicit MarkedRun(SoundOutput& output) : output_(output) {}

    // One turn: hands on what the output takes of the sound that comes next; reads the time heard.
    void playOn();
    // Turns until the steady clock reaches `until` (10 s at most); whether it did.
    bool playOnUntil(double until);
    // Turns until the time heard reaches `heard` (10 s at most); whether it did.
    bool playOnUntilHeard(double heard);
    const std::vector<Reading>& readings() const { return readings_; }

private:
    SoundOutput& output_;
    std::uint64_t handed_ = 0;
    std::vector<Reading> readings_;
};

// Waits for the device to play out what it holds, as any device does after a stop; whether it
// played on meanwhile.
bool playOut(const PipeDevice& device);

// A play of a run's marked sound (see MarkedSound) on `output`, heard on `device`, until the
// time heard passes `seconds`; then stopped, and the device left to play out what it holds. The
// beeps the device played before the stop, each by its number in the run (in the order played),
// and for each how far the time heard lay from it as the device played it.
struct BeepsHeard {
    std::vector<long> numbers;
    std::vector<double> offsets;
};
BeepsHeard playMarked(SoundOutput& output, const PipeDevice& device, double seconds);

// The beeps of a marked run that `device` (a PipeDevice or a SoundRecorder) played from `from` to
// `until` on the steady clock, each by its number in the run, and how far the time heard told by
// `readings` lay from it as the device played it; a beep the readings cannot place fails.
template <typename Device>
BeepsHeard beepsPlayed(const Device& device, const std::vector<Reading>& readings, double from, double until);

// Expects each beep heard within 45 ms of the time heard: what tells a beep heard with its picture.
void expectBeepsInSync(const BeepsHeard& heard);
// Expects the `beeps` first beeps of the run heard, each in sync, and no other.
void expectEveryBeepInSync(const BeepsHeard& heard, long beeps);

// A play of a second of a steady tone on `output`, heard on `device`, stopped once all of it was
// heard, and the device left to play out what it holds: how the device played it.
HeardStretch playTone(SoundOutput& output, const PipeDevice& device);

}  // namespace tarvi
