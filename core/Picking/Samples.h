#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvi::picking {

// The picture-quality measures and camera moves of one source, one sample per 1 / rate seconds.
// Sample i covers i / rate up to (i + 1) / rate; its time is its middle.
struct Samples {
    // The camera movement of a sample.
    enum class Move { still, pan, tilt, zoom, roll, mixed };

    double rate = 0;  // samples per second; above zero
    std::vector<std::uint8_t> sharpness;   // 0 worst … 255 best
    std::vector<std::uint8_t> exposure;
    std::vector<std::uint8_t> steadiness;
    std::vector<Move> moves;

    // The usable samples: the shortest of the four lists.
    std::size_t count() const {
        return std::min({sharpness.size(), exposure.size(), steadiness.size(), moves.size()});
    }
    double time(std::size_t index) const { return (static_cast<double>(index) + 0.5) / rate; }

    bool operator==(const Samples&) const = default;
};

}  // namespace tarvi::picking
