#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/sound/PulseConnection.h"

namespace tarvi {

// The steady clock (std::chrono::steady_clock) in seconds, as SoundRecorder::playedAt() tells when
// the sink played a frame.
double steadyNow();

// Records what the private sound server's null sink plays (tests/support/private-sound names its
// monitor in TARVI_PRIVATE_SOUND_MONITOR), as 48 kHz stereo float samples, on a thread of its own.
// The monitor gives silence while the sink runs with nothing to play, so the recording runs on
// with the wall clock; a sink left to sleep gives nothing while it sleeps, and the recording
// then goes on where it left off (playedAt() keeps each unbroken stretch's own timing).
// The public functions are for one thread.
class SoundRecorder {
public:
    enum class Sink {
        // Recorded as by a program that listens all the time: the sink never sleeps.
        keptAwake,
        // Recorded without keeping the sink from sleeping when nothing else plays, as a desktop's
        // sink is left.
        leftToSleep,
    };

    // `latencyMilliseconds` is the recording's fragment: the sink then plays in blocks no longer,
    // so a short one asks the player to keep it fed more closely, as a low-latency client does.
    // Waits (a few seconds at most) for the recording to start.
    explicit SoundRecorder(int latencyMilliseconds = 10, Sink sink = Sink::keptAwake);
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    // Whether the recording started.
    bool recording() const;
    // Interleaved stereo samples recorded so far.
    std::vector<float> samples() const;
    // How many sample frames were recorded so far, without copying them.
    std::size_t frames() const;
    // When the sink played the given sample frame of the recording, in seconds of the steady
    // clock (std::chrono::steady_clock), as near as the recording's arrivals tell: each frame
    // arrives after it played, so the earliest arrival less the frames before it in its unbroken
    // stretch is the nearest. Infinite before anything arrived.
    double playedAt(std::size_t frame) const;

private:
    // A stretch recorded without a break: its first frame, and when that frame played.
    struct Stretch {
        std::size_t firstFrame;
        double playedAt;
    };

    // The connection's thread.
    void connectionChanged(PulseConnection::State state);
    void streamChanged();
    void suspendedChanged();
    void arrived();

    const int latencyMilliseconds_;
    const Sink sink_;
    mutable std::mutex lock_;
    std::condition_variable settled_;
    // Under `lock_`: whether the stream came up or failed, and what it recorded.
    bool started_ = false;
    bool failed_ = false;
    std::vector<float> samples_;
    std::vector<Stretch> stretches_;
    // Whether the sink woke from sleep since the last arrival: what arrives next starts a new
    // stretch.
    bool woke_ = false;
    // The connection's thread, or locked.
    PulseStream stream_;
    std::unique_ptr<PulseConnection> connection_;
    PulseConnection::Following following_;
};

// How long `recorder` has recorded so far, in seconds.
double secondsRecorded(const SoundRecorder& recorder);

// Where a recording holds sound, in 5 ms windows: from its first sound to the end of its last,
// in seconds into the recording (both -1 when nothing was heard), and how long of that was heard.
struct HeardStretch {
    double first = -1;
    double last = -1;
    double heard = 0;
};
// `samples` interleaved stereo at 48 kHz; a window is heard when its level passes `floor` (RMS).
HeardStretch heardStretch(std::span<const float> samples, double floor = 0.05);

}  // namespace tarvi
