#pragma once

#include <memory>
#include <span>
#include <vector>

namespace tarvi {

// Plays sound faster with its pitch kept, as a player's fast forward is heard: interleaved stereo
// float samples at 48 kHz in, the same out, `tempo` times shorter. It holds back a little sound
// between calls (what its analysis window still needs), so that sound pushed in pieces comes out as
// if pushed at once. One stretch belongs to one thread at a time.
class TimeStretch {
public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;
    // The fastest tempo it takes.
    static constexpr double kFastest = 16;

    // Throws std::invalid_argument for a tempo below 1, above kFastest or not finite, and
    // std::runtime_error where FFmpeg cannot set the stretch up.
    explicit TimeStretch(double tempo);
    ~TimeStretch();
    TimeStretch(const TimeStretch&) = delete;
    TimeStretch& operator=(const TimeStretch&) = delete;

    // Takes the next stretch of sound; answers what is ready of the sound sped up.
    std::vector<float> push(std::span<const float> samples);

private:
    struct Graph;
    std::unique_ptr<Graph> graph_;
    long long pushed_ = 0;  // sample frames pushed, the next one's time
};

}  // namespace tarvi
