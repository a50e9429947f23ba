#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/system/FileDescriptor.h"

namespace tarvi {

// How a device that sleeps wakes: sound that comes after `rest` seconds with its pipe empty
// starts playing `takes` seconds later. A device that takes no time plays at once.
struct DeviceWaking {
    double rest = 5;
    double takes = 0;
};

// A sound device with a long latency (Bluetooth headphones, a network sink) on the private sound
// server: the server's pipe sink (tests/support/private-sound names its pipe in
// TARVI_PRIVATE_SOUND_PIPE) writes 48 kHz stereo 16-bit samples into a pipe, which this drains at
// the pace a device plays, on a thread of its own, and records. The sink keeps the pipe full, so
// what it hands on is heard a pipe's worth later: the pipe's size is the device's latency, and the
// server reports it as such. Play a stream on it by naming kSink in PULSE_SINK as the stream's
// connection is made. The public functions are for one thread.
//
// A device may be one that sleeps (headphones, many speakers): once sound comes after it rested
// a while with its pipe empty, it plays nothing for a moment as it wakes, and then plays on at
// its pace from what the pipe holds by then.
class PipeDevice {
public:
    static constexpr const char* kSink = "pipe";

    // Drains the pipe, sets its size (the sink holds the pipe open, so a size smaller than what
    // it holds takes only once drained) and starts playing it out.
    explicit PipeDevice(int pipeBytes, DeviceWaking waking = {});
    ~PipeDevice();
    PipeDevice(const PipeDevice&) = delete;
    PipeDevice& operator=(const PipeDevice&) = delete;

    // Whether the pipe has the size asked for and is played out.
    bool playing() const { return playing_; }
    // The seconds of sound the pipe holds.
    double latency() const;
    // Interleaved stereo float samples played so far; where the sink had nothing ready in time,
    // silence, as a device plays.
    std::vector<float> samples() const;
    // How many frames the device played so far, without copying them.
    std::size_t frames() const;
    // When the device played the given sample frame, on the steady clock (steadyNow()): it plays
    // one frame every 1/48000 s from its start.
    double playedAt(std::size_t frame) const;
    // Whether the device rested long enough to sleep: its pipe was empty for the waking's rest.
    bool asleep() const { return asleep_; }

private:
    void play();

    FileDescriptor pipe_;
    int pipeBytes_ = 0;
    DeviceWaking waking_;
    bool playing_ = false;
    double startedAt_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> asleep_{false};
    mutable std::mutex lock_;
    // Under `lock_`.
    std::vector<float> samples_;
    std::thread thread_;
};

}  // namespace tarvi
