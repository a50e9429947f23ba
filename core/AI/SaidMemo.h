#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/AI/Said.h"
#include "core/Format/Project.h"

namespace tarvi {

// The tagged transcript of the project a caller keeps asking about, built again only when what
// it is built from has changed: the sources, the clips that tag lines, or a transcript. A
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
    // The same as Said(project, sources). Beside the whole one, the memo keeps the Said of the last
    // sources asked for: a reader of one video asks for its sources again and again.
    std::shared_ptr<const Said> of(const Project& project, const std::set<Uuid>& sources);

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
    // The project as far as a Said of the sources read (all when `only` is absent) reads it.
    // Holding the transcripts keeps the values compared alive, so that a new value never passes for
    // an old one that happened to have its address.
    struct Key {
        std::optional<std::set<Uuid>> only;
        std::vector<std::pair<Uuid, std::optional<CopyOnWrite<Transcript>>>> sources;
        std::vector<Tagging> clips;
    };
    struct Slot {
        std::optional<Key> key;
        std::shared_ptr<const Said> said;
    };

    static Key keyOf(const Project& project, const std::set<Uuid>* only);
    static bool same(const Key& a, const Key& b);
    // The slot's Said when it was built for the key, else one built for it.
    std::shared_ptr<const Said> kept(Slot& slot, Key key, const Project& project);

    Slot whole_;
    Slot some_;
    std::size_t built_ = 0;
};

}  // namespace tarvi
