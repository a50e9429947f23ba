#pragma once

#include <QProcess>
#include <span>
#include <vector>

namespace tarvi {

// Records what the private sound server's null sink plays (tests/support/private-sound names its
// monitor in TARVI_PRIVATE_SOUND_MONITOR) with parecord, as 48 kHz stereo float samples. The
// monitor gives silence while nothing plays, so the recording runs on with the wall clock. A null
// sink that nobody records may stop asking a Qt stream for sound after its first buffer (about
// 0.15 s), so a test that needs sound to flow as on a real device records it.
// Main thread; the samples arrive through the event loop.
class SoundRecorder {
public:
    // `latencyMilliseconds` is the recording's fragment: the sink then plays in blocks no longer,
    // so a short one asks the player to keep it fed more closely, as a low-latency client does.
    explicit SoundRecorder(int latencyMilliseconds = 10);
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    // Whether parecord started.
    bool recording() const { return process_.state() == QProcess::Running; }
    // Interleaved stereo samples recorded so far.
    std::span<const float> samples();
    // When the sink played the given sample frame of the recording, in seconds of the steady
    // clock (std::chrono::steady_clock), as near as the recording's arrivals tell: each frame
    // arrives after it played, so the earliest arrival less the frames before it is the nearest.
    // Infinite before anything arrived.
    double playedAt(std::size_t frame) const;

private:
    QProcess process_;
    std::vector<float> samples_;
    QByteArray partial_;
    double firstFrameAt_;
};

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
