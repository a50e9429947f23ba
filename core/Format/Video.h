#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/AI/Run.h"
#include "core/Format/Cut.h"
#include "core/Format/Look.h"
#include "core/Format/RawValue.h"

namespace tarvi {

// An output video: cuts played end to end, with a look.
struct Video {
    // The shape of the output frame. Stored as "9:16", "16:9", "1:1" and "4:5", not by case name.
    enum class Aspect {
        vertical,    // 1080 × 1920
        horizontal,  // 1920 × 1080
        square,      // 1080 × 1080
        portrait,    // 1080 × 1350
    };

    Uuid id = Uuid::random();
    std::int64_t number = 0;
    // A lower-case letter telling apart videos sharing a number; absent for a first video.
    std::optional<std::string> part;
    std::string title;
    Aspect aspect = Aspect::vertical;
    // In playing order.
    std::vector<Cut> cuts;
    // Absent stands for Look(); the editor makes one when the look is first changed.
    std::optional<Look> look;
    std::optional<Runs> runs;

    // "V", the number in plain decimal, then the part: V2, V2a, V12.
    std::string tag() const { return "V" + std::to_string(number) + part.value_or(""); }
    // Seconds the video plays.
    double length() const { return lengthOf(cuts); }
    // Records a kit run on the video, replacing an earlier run of the same kit.
    void ran(KitId kit, const Run& run) { recordRun(runs, kit, run); }

    bool operator==(const Video&) const = default;
};

template <>
struct RawValues<Video::Aspect> {
    static constexpr std::array table{std::pair{Video::Aspect::vertical, std::string_view("9:16")},
                                      std::pair{Video::Aspect::horizontal, std::string_view("16:9")},
                                      std::pair{Video::Aspect::square, std::string_view("1:1")},
                                      std::pair{Video::Aspect::portrait, std::string_view("4:5")}};
};

}  // namespace tarvi
