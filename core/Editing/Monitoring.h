#pragma once

#include <set>
#include <string_view>

#include "core/Format/RawValue.h"

namespace tarvi {

struct Mix;

// What the editor lets sound: the four sound lanes of a video and the lanes soloed for the moment.
// Lives as long as an editor window; never stored.
struct Monitoring {
    // The sound lanes, in the order every loop over them goes.
    enum class Lane {
        video,     // the footage's own sound
        overlays,  // sound that overlays carry
        sounds,    // sound effects
        music,
    };

    // The name shown for a lane: "Video", "Playbooks", "Sounds", "Music".
    static std::string_view name(Lane lane);

    // While not empty, only these lanes sound.
    std::set<Lane> soloed;

    // Whether the lane sounds under the mix (null: no mix): a solo decides alone; otherwise the
    // lane sounds unless the mix mutes it for good.
    bool heard(Lane lane, const Mix* mix) const;

    bool operator==(const Monitoring&) const = default;
};

template <>
struct RawValues<Monitoring::Lane> {
    static constexpr std::array table{std::pair{Monitoring::Lane::video, std::string_view("video")},
                                      std::pair{Monitoring::Lane::overlays, std::string_view("overlays")},
                                      std::pair{Monitoring::Lane::sounds, std::string_view("sounds")},
                                      std::pair{Monitoring::Lane::music, std::string_view("music")}};
};

}  // namespace tarvi
