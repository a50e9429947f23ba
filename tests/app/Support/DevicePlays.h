#pragma once

#include <vector>

#include "app/Support/SoundRecorder.h"

namespace tarvi {

class PipeDevice;
class SoundOutput;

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

// Expects the `beeps` first beeps of the run heard, each within 45 ms of the time heard (what
// tells a beep heard with its picture), and no other.
void expectEveryBeepInSync(const BeepsHeard& heard, long beeps);

// A play of a second of a steady tone on `output`, heard on `device`, stopped once all of it was
// heard, and the device left to play out what it holds: how the device played it.
HeardStretch playTone(SoundOutput& output, const PipeDevice& device);

}  // namespace tarvi
