#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Format/RawValue.h"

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

template <>
struct tarvi::RawValues<tarvi::picking::Samples::Move> {
    using Move = picking::Samples::Move;
    static constexpr std::array table{std::pair{Move::still, std::string_view("still")},
                                      std::pair{Move::pan, std::string_view("pan")},
                                      std::pair{Move::tilt, std::string_view("tilt")},
                                      std::pair{Move::zoom, std::string_view("zoom")},
                                      std::pair{Move::roll, std::string_view("roll")},
                                      std::pair{Move::mixed, std::string_view("mixed")}};
};
