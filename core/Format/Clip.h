#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AI/Run.h"
#include "platform/system/Uuid.h"

namespace tarvi {

// A numbered span [start, end) of a source, in seconds of source time.
struct Clip {
    // The AI description of a clip. Energy and kind are stored as the describer wrote them.
    struct Summary {
        std::string title;
        std::string summary;
        std::optional<std::string> energy;
        std::optional<std::string> kind;
        std::optional<std::string> unsure;
        // The transcript line the describer chose as the one that sums the clip up.
        std::optional<Uuid> keyLine;

        bool operator==(const Summary&) const = default;
    };

    Uuid id = Uuid::random();
    std::int64_t number = 0;
    // Tells apart clips sharing a number; kept as read.
    std::optional<std::string> part;
    Uuid source;
    double start = 0;
    double end = 0;
    // Source times of the stream markers in the clip, ascending.
    std::vector<double> marks;
    // 1 favourite, -1 rejected; any other number is kept but counts as neither.
    std::optional<std::int64_t> rating;
    std::optional<Summary> summary;
    // The owner's own name for the clip.
    std::optional<std::string> name;
    std::optional<Runs> runs;

    // "C", the number with at least two digits, then the part: C07, C14b, C140.
    std::string tag() const;
    // Negative when end lies before start.
    double length() const { return end - start; }
    // The title the clip is shown under: "name · described title" (or "name · tag"), else the
    // described title, else otherwise.
    std::string title(std::string_view otherwise) const;
    // Records a kit run on the clip, replacing an earlier run of the same kit.
    void ran(KitId kit, const Run& run) { recordRun(runs, kit, run); }
    // The run of the kit recorded on the clip, if any.
    std::optional<Run> lastRun(KitId kit) const { return tarvi::lastRun(runs, kit); }

    bool operator==(const Clip&) const = default;
};

}  // namespace tarvi
