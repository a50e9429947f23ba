#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/Picking/Heard.h"
#include "core/Picking/Pick.h"
#include "core/Picking/PickRules.h"
#include "core/Picking/Samples.h"

namespace tarvi::picking {

// Automatic picking: scores the samples of a source, joins good ones into runs across short gaps
// and keeps the long enough runs as picks; spreads picks over a body of footage. Pure functions
// of their inputs; the random draws of spread() come from the caller's generator.
namespace Picker {

// A half-open range of sample indexes.
struct IndexRange {
    std::size_t lower = 0;
    std::size_t upper = 0;
    bool operator==(const IndexRange&) const = default;
};

// One source laid along the footage line, in list order.
struct Footage {
    Uuid source;
    double length = 0;
};

// The next 64 random bits of the caller's generator.
using RandomWords = std::function<std::uint64_t()>;

// One entry per usable sample: its score 0…1, or nothing when the sample is excluded.
std::vector<std::optional<double>> scores(const Samples& samples, const Heard& heard, const PickRules& rules);

// The window of n indexes inside the range whose scores (absent counting 0) add up highest; the
// earliest of equal windows. The caller keeps the window inside the range and the scores.
IndexRange bestWindow(std::size_t n, IndexRange range, const std::vector<std::optional<double>>& scores);

// The picks of a source, by start.
std::vector<Pick> picks(const Uuid& source, const Samples& samples, const Heard& heard, const PickRules& rules);

// At most one pick per stretch of `every` seconds of footage time, in order: the best given pick
// whose middle lies in the stretch, else a stretch of `length` placed at random in it.
std::vector<Pick> spread(const std::vector<Footage>& footage, double every, double length,
                         const std::vector<Pick>& picks, const RandomWords& random);

}  // namespace Picker

}  // namespace tarvi::picking
