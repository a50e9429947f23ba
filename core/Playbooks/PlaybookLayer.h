#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Playbooks/PlaybookNum.h"

namespace tarvi {

class PlaybookField;

// One keyframe of a layer. Its values are plain numbers: no parameters, no sums.
struct PlaybookKey {
    double t = 0;
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> scale;
    std::optional<double> rotation;
    std::optional<double> opacity;
    std::optional<std::string> ease;

    // The keys a keyframe object may hold, in field order.
    static const std::array<std::string_view, 7> codingKeys;

    static PlaybookKey fromJson(const PlaybookField& field);
    nlohmann::json toJson() const;

    bool operator==(const PlaybookKey&) const = default;
};

// One layer of a playbook: a picture, a video, letters, a shape, particles, a slot of footage or
// a sound, with where it sits, how it looks, when it lives and how it moves. Every field is
// optional; a layer's JSON object holds only what it needs.
struct PlaybookLayer {
    std::optional<std::string> image;
    std::optional<std::string> video;
    std::optional<std::string> text;
    std::optional<std::string> shape;
    std::optional<std::string> particles;
    std::optional<std::string> slot;
    std::optional<std::string> sound;
    std::optional<PlaybookNum> x;
    std::optional<PlaybookNum> y;
    std::optional<PlaybookNum> w;
    std::optional<PlaybookNum> h;
    std::optional<bool> fill;
    std::optional<PlaybookNum> scale;
    std::optional<PlaybookNum> rotation;
    std::optional<PlaybookNum> opacity;
    std::optional<std::string> color;
    std::optional<std::string> gradient;
    std::optional<double> radius;
    std::optional<PlaybookNum> size;
    std::optional<std::string> style;
    std::optional<std::string> outline;
    std::optional<std::string> box;
    std::optional<std::string> blend;
    std::optional<double> from;
    std::optional<double> to;
    std::optional<std::string> enter;  // "in"
    std::optional<std::string> hold;
    std::optional<std::string> exit;  // "out"
    std::optional<std::vector<PlaybookKey>> keys;
    std::optional<bool> loop;
    std::optional<bool> bounce;
    std::optional<double> speed;
    std::optional<std::string> key;
    std::optional<bool> cutout;
    std::optional<bool> shot;
    std::optional<std::vector<std::string>> effects;
    std::optional<std::int64_t> count;
    std::optional<std::int64_t> seed;
    std::optional<std::string> drift;
    std::optional<double> volume;
    std::optional<double> start;

    // The JSON keys of a layer, in field order.
    static const std::array<std::string_view, 41> codingKeys;
    // The kind keys, in the order that decides a layer's kind.
    static const std::array<std::string_view, 7> kinds;

    // The first kind key present (an empty text counts as present), or the empty text.
    std::string_view kind() const;

    static PlaybookLayer fromJson(const PlaybookField& field);
    nlohmann::json toJson() const;

    bool operator==(const PlaybookLayer&) const = default;
};

}  // namespace tarvi
