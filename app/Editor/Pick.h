#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "platform/system/Uuid.h"

namespace tarvi {

// One item picked on the open video's timeline: a cut, a shot, an overlay, a sound or music cue
// by id, or the caption of a transcript line, whole or one of its pieces. (Automatic picking's
// record of the same name is picking::Pick.)
struct Pick {
    enum class Kind { cut, shot, overlay, sound, music, caption };

    Kind kind = Kind::cut;
    Uuid id;
    // Only a caption pick has a piece; absent means the whole line.
    std::optional<int> piece;

    static Pick cut(const Uuid& id) { return {Kind::cut, id, std::nullopt}; }
    static Pick shot(const Uuid& id) { return {Kind::shot, id, std::nullopt}; }
    static Pick overlay(const Uuid& id) { return {Kind::overlay, id, std::nullopt}; }
    static Pick sound(const Uuid& id) { return {Kind::sound, id, std::nullopt}; }
    static Pick music(const Uuid& id) { return {Kind::music, id, std::nullopt}; }
    static Pick caption(const Uuid& line, std::optional<int> piece = std::nullopt) {
        return {Kind::caption, line, piece};
    }

    bool operator==(const Pick&) const = default;
};

}  // namespace tarvi

// The case's declaration index first, then the id, then for a caption 0 or 1 and the piece.
template <>
struct std::hash<tarvi::Pick> {
    std::size_t operator()(const tarvi::Pick& pick) const noexcept {
        std::size_t seed = static_cast<std::size_t>(pick.kind);
        const auto feed = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
        feed(std::hash<tarvi::Uuid>{}(pick.id));
        if (pick.kind == tarvi::Pick::Kind::caption) {
            feed(pick.piece ? 1 : 0);
            if (pick.piece) feed(static_cast<std::size_t>(*pick.piece));
        }
        return seed;
    }
};
