#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Playbooks/PlaybookLayer.h"
#include "core/Playbooks/PlaybookNum.h"
#include "platform/system/Bytes.h"
#include "platform/system/Files.h"

namespace tarvi {

// A motion-graphics template as plain data: a sticker, a burst, a title card, a transition, a
// look, a replay panel, a way to frame a shot or a generated clip. Nothing in it runs; the stage
// draws it the same way in the preview and the export.
struct Playbook {
    using Num = PlaybookNum;
    using Layer = PlaybookLayer;
    using Key = PlaybookKey;

    // Lengths of the entrance ("in") and the exit ("out"), in seconds.
    struct Timing {
        std::optional<double> enter;
        std::optional<double> exit;
        bool operator==(const Timing&) const = default;
    };

    // One declared parameter. Its default is text, also for numbers and colours.
    struct Param {
        std::string type;
        std::optional<std::string> label;
        std::optional<std::string> value;
        std::optional<std::vector<std::string>> options;
        std::optional<double> min;
        std::optional<double> max;
        bool operator==(const Param&) const = default;
    };

    std::optional<std::string> id;
    std::optional<std::string> kind;
    std::string name;
    std::optional<std::int64_t> version;
    std::optional<std::string> about;
    std::optional<double> length;
    std::optional<Timing> timing;
    std::optional<bool> cover;
    std::optional<bool> mute;
    std::optional<Num> captions;
    std::optional<std::map<std::string, Param>> params;
    std::vector<Layer> layers;

    // The word lists of the format, in the order the guide and the checker print them.
    static const std::vector<std::string_view> enters;
    static const std::vector<std::string_view> holds;
    static const std::vector<std::string_view> effects;
    static const std::vector<std::string_view> blends;
    static const std::vector<std::string_view> shapes;
    static const std::vector<std::string_view> drifts;
    static const std::vector<std::string_view> types;
    static const std::vector<std::string_view> eases;
    // The keys a playbook object may hold, in field order.
    static const std::array<std::string_view, 12> codingKeys;
    // The allowed values of "kind".
    static const std::array<std::string_view, 2> kinds;

    // How long it runs when placed at its own length: "length" (3 when absent), at least 0.2 s.
    double naturalLength() const;
    // The entrance and exit lengths: the timing's (0.3 when absent), at most half the length.
    double enterLength() const;
    double exitLength() const;
    // Whether it makes frames of its own.
    bool layered() const { return kind == "generator"; }

    // The guide that teaches an assistant to write a playbook.
    static std::string guide();

    // Checks a playbook's JSON text and throws one Problem listing every fault, a line each.
    // With a folder, the files its layers name must be in it. Text that is not JSON throws the
    // JSON reader's error instead.
    static void check(const Bytes& text, const std::optional<Path>& folder);
    // Checks the text (without the file test), then reads it; a reading failure becomes a
    // Problem naming its place ("At layers[0].x: …").
    static Playbook decode(const Bytes& text);

    // The record's own reading, which passes over keys that are not fields (decode refuses them).
    static Playbook fromJson(const PlaybookField& field);
    nlohmann::json toJson() const;

    bool operator==(const Playbook&) const = default;
};

}  // namespace tarvi
