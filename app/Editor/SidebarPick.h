/*
 * A small value pairing a kind with an optional id, comparable and hashable so that it can serve
 * as a key in unordered containers.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "platform/system/Uuid.h"

namespace tarvi {

// What the sidebar has chosen, which decides what the browser lists. Only `source` carries an id.
struct SidebarPick {
    enum class Kind {
        videos,
        sources,
        source,
        clips,
        ideas,
        favourites,
        bookmarks,
        missing,
        layouts,
        generators,
        playbooks,
        sounds,
        music,
        toolkit,
    };

    Kind kind = Kind::videos;
    std::optional<Uuid> source;

    static SidebarPick of(Kind kind) { return {kind, std::nullopt}; }
    static SidebarPick ofSource(const Uuid& id) { return {Kind::source, id}; }

    bool operator==(const SidebarPick&) const = default;
};

}  // namespace tarvi

template <>
struct std::hash<tarvi::SidebarPick> {
    std::size_t operator()(const tarvi::SidebarPick& pick) const noexcept {
        std::size_t seed = static_cast<std::size_t>(pick.kind);
        // The id is mixed in only when present, so a pick without one hashes to its kind's number,
        // such as 0 for videos and 3 for clips. The hash reads the same two fields that equality
        // compares, so equal picks hash alike.
        if (pick.source) seed ^= std::hash<tarvi::Uuid>{}(*pick.source) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};
