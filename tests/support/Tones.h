#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/media/PcmReader.h"

namespace tarvi {

// Sines as sound tests play and hear them: interleaved stereo float samples at 48 kHz.

// `seconds` of a sine of `left` Hz on the left and one of `right` Hz on the right, at `amplitude`,
// each starting at zero.
std::vector<float> twoTones(double seconds, double left, double right, double amplitude = 0.5);

// The amplitude of a sine of `frequency` Hz on one side (0 left, 1 right) of `stereo`, over all of
// it: a sine heard for half of it measures half its amplitude. Near zero for a sine of another
// frequency some hundred hertz away, over a tenth of a second or more.
double toneLevel(std::span<const float> stereo, int side, double frequency);

// The sound of a file's first sound track as the player hears it, all of it or a span of seconds;
// empty when the file has none.
std::vector<float> stereoSoundOf(const std::filesystem::path& file, std::optional<TimeSpan> span = std::nullopt);

}  // namespace tarvi
