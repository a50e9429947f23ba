#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/AI/Run.h"
#include "core/Editing/Monitoring.h"
#include "core/Editing/PlayerChange.h"
#include "core/Format/Cut.h"
#include "core/Format/Look.h"
#include "core/Format/RawValue.h"
#include "core/Format/TimeRange.h"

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

    // The look's caption overrides; none without a look.
    const Captions& captions() const {
        static const Captions none;
        return look ? look->captions : none;
    }
    // "V", the number in plain decimal, then the part: V2, V2a, V12.
    std::string tag() const { return numberTag() + part.value_or(""); }
    // The tag without the part, which every video sharing the number has: V2 for V2a.
    std::string numberTag() const { return "V" + std::to_string(number); }
    // Seconds the video plays.
    double length() const { return lengthOf(cuts); }
    // Records a kit run on the video, replacing an earlier run of the same kit.
    void ran(KitId kit, const Run& run) { recordRun(runs, kit, run); }
    // The run of the kit recorded on the video, if any.
    std::optional<Run> lastRun(KitId kit) const { return tarvi::lastRun(runs, kit); }

    // Cut editing rules (core/Editing/VideoCuts.cpp). Times are seconds: source time is a time in a
    // cut's source, video time a time on this video, 0 at the start of its first cut. A rule that
    // cannot act leaves the video unchanged and says so by its result; none throws. Mutating rules
    // take ids by value, so an id read from the cut list being changed stays valid.

    // The shortest piece a split or a trim leaves.
    static constexpr double shortestCut = 0.1;

    // The video start of each cut.
    std::vector<double> starts() const;
    // Every cut's video start, then the video's end: [0] without cuts.
    std::vector<double> edits() const;
    // The first cut with the id.
    std::optional<std::size_t> indexOf(const Uuid& cut) const;
    // The cut under video time t; a boundary belongs to the later cut, a cut of no length is never hit.
    std::optional<std::size_t> indexAtTime(double t) const;
    // Where a drop at video time t goes: before the first cut whose midpoint lies after t.
    std::size_t placeAtTime(double t) const;
    // The video start of the first cut with the id.
    std::optional<double> startOf(const Uuid& cut) const;

    // Inserts the cut unchanged at the index clamped to 0 … cut count (absent: at the end).
    Uuid insert(Cut cut, std::optional<std::ptrdiff_t> index = std::nullopt);
    // Inserts the cut at video time t: at the end or before a cut when t is within 1 ms of it,
    // otherwise between the two halves of the cut under t (right after it when the split is refused).
    Uuid insertAtTime(Cut cut, double t);
    // Splits the cut at source time s; the cut keeps its id and first half. Refused when either
    // half would be shorter than shortestCut. Gives the id of the new second half.
    std::optional<Uuid> split(Uuid cut, double s);
    // Splits the cut under video time t at the source time playing there.
    std::optional<Uuid> splitAtTime(double t);
    // Moves one edge of the cut to source time `to`, keeping shortestCut between the edges and the
    // cut within 0 … sourceLength.
    void trim(Uuid cut, bool startEdge, double to, double sourceLength);
    // Moves the cut within its source to start at toStart, keeping its length; a cut longer than its
    // source is pinned at 0.
    void slip(Uuid cut, double toStart, double sourceLength);
    // Moves the cut before the cut that stood at index `to` before the move (at the end for the old
    // count or more).
    void move(Uuid cut, std::ptrdiff_t to);
    // Removes every cut with the id.
    void remove(Uuid cut);
    // Replaces the cut by the pieces of it between the ranges (source time), dropping pieces
    // shorter than `shortest`; every piece gets a fresh id. Gives the seconds taken out, 0 (and no
    // change) when no piece would be left.
    double takeOut(std::vector<TimeRange> ranges, Uuid cut, double shortest);

    // Sound rules (core/Editing/VideoSound.cpp).

    // A copy reduced to what is heard: silenced lanes at level 0 and, unless muted blocks are
    // included, muted cues at volume 0 (keepingTracks) or removed.
    Video heard(bool includingMutedRows, bool includingMutedBlocks, const std::set<Monitoring::Lane>& soloed,
                bool keepingTracks) const;
    // What the user muted on this video: lanes for good (rows), single cues or cuts (blocks).
    struct Muted {
        bool rows = false;
        bool blocks = false;

        bool operator==(const Muted&) const = default;
    };
    Muted hasMuted() const;
    // How much the player must redo to show this video after it was `previous` (null: nothing shown yet).
    PlayerChange playerChange(const Video* previous) const;
    // Mutes the cuts with these ids together, or unmutes them when every one is muted already.
    void toggleMute(const std::vector<Uuid>& ids);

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
