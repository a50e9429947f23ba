/*
 * Makes stereo test tones, measures how strong a frequency is on one side, and decodes a file into
 * the same interleaved layout. All three work at one rate, so decoded sound can go straight into
 * toneLevel().
 */
#include "support/Tones.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvi {

namespace {

constexpr double kRate = 48000;

}  // namespace

std::vector<float> twoTones(double seconds, double left, double right, double amplitude) {
    // A negative length gives no frames, and a part of a frame is dropped.
    const auto frames = static_cast<std::size_t>(std::max(0.0, seconds) * kRate);
    std::vector<float> samples;
    samples.reserve(2 * frames);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const double phase = 2 * std::numbers::pi * static_cast<double>(frame) / kRate;
        samples.push_back(static_cast<float>(amplitude * std::sin(left * phase)));
        samples.push_back(static_cast<float>(amplitude * std::sin(right * phase)));
    }
    return samples;
}

// Correlates the side with a cosine and a sine of the frequency, so the result does not depend on
// where in its cycle the tone starts.
double toneLevel(std::span<const float> stereo, int side, double frequency) {
    const std::size_t frames = stereo.size() / 2;
    if (frames == 0) return 0;
    double in = 0;
    double quadrature = 0;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const double value = stereo[2 * frame + static_cast<std::size_t>(side)];
        const double phase = 2 * std::numbers::pi * frequency * static_cast<double>(frame) / kRate;
        in += value * std::cos(phase);
        quadrature += value * std::sin(phase);
    }
    // A sine of amplitude 0.5 over 48000 frames of whole cycles sums to 12000, and 2 × 12000 /
    // 48000 gives 0.5 back.
    return 2 * std::hypot(in, quadrature) / static_cast<double>(frames);
}

std::vector<float> stereoSoundOf(const std::filesystem::path& file, std::optional<TimeSpan> span) {
    auto reader = PcmReader::open(file, SampleLayout::float32, SoundChannels::stereo, static_cast<int>(kRate), span);
    if (!reader) return {};
    std::vector<float> heard;
    for (auto chunk = reader->read(); !chunk.empty(); chunk = reader->read()) {
        const std::size_t start = heard.size();
        // Chunk sizes are in bytes: 4096 of them add 1024 floats, or 512 stereo frames.
        heard.resize(start + chunk.size() / sizeof(float));
        std::memcpy(heard.data() + start, chunk.data(), chunk.size());
    }
    return heard;
}

}  // namespace tarvi
