#pragma once

#include <cstdint>
#include <cstddef>
#include <limits>
#include <vector>

namespace tarvi {

// The SplitMix64 generator: the same seed always gives the same numbers. It meets the standard
// uniform random bit generator requirements.
struct SeededRandom {
    using result_type = std::uint64_t;

    std::uint64_t state = 0;

    explicit SeededRandom(std::uint64_t seed) : state(seed) {}

    std::uint64_t next();
    std::uint64_t operator()() { return next(); }
    static constexpr std::uint64_t min() { return 0; }
    static constexpr std::uint64_t max() { return std::numeric_limits<std::uint64_t>::max(); }

    // A whole number below `bound` (which must not be 0), every value equally likely: draws that
    // would favour the low values are thrown away and drawn again.
    std::size_t below(std::size_t bound);

    // Fisher–Yates, drawing from this generator.
    template <class T>
    void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[below(i)]);
    }

    bool operator==(const SeededRandom&) const = default;
};

}  // namespace tarvi
