#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/AI/Said.h"
#include "core/Format/Project.h"

namespace tarvi {

// The whole tagged transcript of the project a caller keeps asking about, built again only when
// what it is built from has changed: the sources, the clips that tag lines, or a transcript. A
// transcript counts as changed when it is another value (CopyOnWrite::shares), so a copy of the
// project, a change that leaves what is said alone and an undo that does not put a transcript back
// all find the Said already built, and reading it costs what the reader takes from it, not a walk
// over every line.
//
// Threads: one memo is used by one thread at a time. The Said it gives is immutable and may be
// kept and read on any thread, also after the memo has built a newer one.
class SaidMemo {
public:
    // The same as Said(project).
    std::shared_ptr<const Said> of(const Project& project);

    // How many Saids the memo has built: what shows whether a reader found one built.
    std::size_t built() const { return built_; }

private:
    // What of a clip decides which lines it tags, and how.
    struct Tagging {
        Uuid id;
        std::int64_t number = 0;
        std::optional<std::string> part;
        Uuid source;
        double start = 0;
        double end = 0;
        bool operator==(const Tagging&) const = default;
    };
    // The project as far as a Said reads it. Holding the transcripts keeps the values compared
    // alive, so that a new value never passes for an old one that happened to have its address.
    struct Key {
        std::vector<std::pair<Uuid, std::optional<CopyOnWrite<Transcript>>>> sources;
        std::vector<Tagging> clips;
    };

    static Key keyOf(const Project& project);
    static bool same(const Key& a, const Key& b);

    std::optional<Key> key_;
    std::shared_ptr<const Said> said_;
    std::size_t built_ = 0;
};

}  // namespace tarvi
