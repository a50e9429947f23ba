#pragma once

#include <optional>
#include <vector>

#include "core/Format/Cut.h"
#include "core/Format/Shot.h"
#include "platform/system/Uuid.h"

// Where the look commands put shots, overlays and sounds on a video's sources.
namespace tarvi::LookPlaces {

// A place on a source: the source a video shows at some moment and the time within it.
struct SourcePlace {
    Uuid source;
    double at = 0;
    bool operator==(const SourcePlace&) const = default;
};

// The shortest overlay or sound cue, in seconds.
inline constexpr double shortestItem = 0.2;
// How near, in source seconds, a shot counts as being at the same moment.
inline constexpr double sameMomentReach = 0.05;

// Where video time t plays: t raised to 0 when negative, located among the cuts (the last cut
// takes any time beyond the end). Nothing without cuts, or for a time that is not finite.
std::optional<SourcePlace> place(double t, const std::vector<Cut>& cuts);

// Whether the shot starts at the same moment as the place: its source, less than 0.05 s apart.
bool sameMoment(const Shot& shot, const SourcePlace& place);

// The shot in force at video time t: the last placed shot starting by t (within half a
// millisecond), the supplied split shot before the look's first; nothing only without cuts.
std::optional<Shot> shotInForce(const std::vector<Shot>& shots, const std::vector<Cut>& cuts, double t);

// The length of an overlay added at video time `time`: the playbook's own length (3 s when it
// has none), at least 0.2 s, but no longer than the rest of the video, itself counted as at
// least 0.2 s.
double overlayLength(std::optional<double> own, double videoLength, double time);

// A live move or stretch of an overlay or a sound cue: its new place and length, each when given.
struct ItemDrag {
    std::optional<SourcePlace> place;
    std::optional<double> length;

    // The drag to a start (video time, placed only on a video with cuts) and a length (at least
    // 0.2 s); nothing when a given number is not finite.
    static std::optional<ItemDrag> make(const std::vector<Cut>& cuts, std::optional<double> start,
                                        std::optional<double> length);

    template <class Item>
    void apply(Item& item) const {
        if (place) {
            item.source = place->source;
            item.at = place->at;
        }
        if (length) item.length = *length;
    }
};

// The punch-in zoom for a stored setting: the setting when it is a finite number above 1, else 1.3.
double punchZoom(double stored);

}  // namespace tarvi::LookPlaces
