#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Format/CopyOnWrite.h"
#include "core/Format/Project.h"
#include "core/History/Parts.h"

namespace tarvi {

// The undo history of one project: for each step, the JSON of every part it changed, from before
// and from after it. Undo writes a step's "before" parts back into the project, redo its "after"
// parts; parts a step did not change are left alone.
//
// A plain value owned by its caller; not safe to change from two threads at once. Steps share
// their part data, so a copy of a long history costs little and may be written on another thread.
class History {
public:
    // One named step. Every step that record() makes has the same non-empty set of part names on
    // both sides; a step read from a file may not.
    struct Step {
        std::string name;
        CopyOnWrite<PartData> before;
        CopyOnWrite<PartData> after;
        // Names this step for as long as the program runs, through undo and redo; never stored,
        // so it takes no part in equality. Given by record() and by the history that takes a
        // step without one.
        std::uint64_t id = 0;

        bool operator==(const Step& other) const {
            return name == other.name && before == other.before && after == other.after;
        }
    };

    // The most steps record() leaves in past().
    static constexpr std::size_t most = 100;
    // The most bytes the past steps take in "undo.json" (all of it, as record() empties the
    // future) after record() and putBefore(), beyond which the oldest steps go first, as beyond
    // `most`. The newest step is always kept, even alone over the budget, so that the edit just
    // made can be undone.
    static constexpr std::size_t mostBytes = std::size_t{64} << 20;

    History() = default;
    // An empty history whose record() keeps the steps within `budget` bytes of "undo.json".
    explicit History(std::size_t budget) : budget_(budget) {}
    // A history as stored, kept as it is (also a past longer than most, or over the budget, until
    // the next record).
    History(std::vector<Step> past, std::vector<Step> future, std::size_t budget = mostBytes);

    // Steps that can be undone, oldest first; the last is undone next.
    const std::vector<Step>& past() const { return past_; }
    // Steps that can be redone; the last is redone next.
    const std::vector<Step>& future() const { return future_; }

    // The step with the identity, in the past or the future; null when none has it.
    const Step* find(std::uint64_t id) const;

    std::optional<std::string> undoName() const;
    std::optional<std::string> redoName() const;

    // Records the step that turned from into to under the name, dropping the oldest steps beyond
    // most or the byte budget and clearing the redo list. Does nothing, redo list included, when
    // no part changed.
    void record(const std::string& name, const Project& from, const Project& to);
    // The same with the changes already coded (by Parts::changed, perhaps on another thread).
    void record(const std::string& name, Parts::Changes changes);
    // Puts steps made before every step of this history in front of its past, then drops the
    // oldest steps beyond most or the byte budget, as record() does.
    void putBefore(std::vector<Step> older);
    // Undoes the last step on the project and gives its name; nothing when there is none.
    std::optional<std::string> undo(Project& project);
    // Redoes the last undone step on the project and gives its name; nothing when there is none.
    std::optional<std::string> redo(Project& project);

    // Changes the source's transcript on every side of every step that holds its part, past and
    // future, so that a change made outside the history survives undo and redo (a side where the
    // source had no transcript gets one). Sides whose data does not decode stay as they were;
    // steps keep their ids.
    void changeTranscript(const Uuid& source, const std::function<void(Transcript&)>& change);

    // The bytes the step takes in "undo.json": its name and its parts in base64, with their keys.
    static std::size_t storedSize(const Step& step);

    // Equal steps; the budget takes no part.
    bool operator==(const History& other) const { return past_ == other.past_ && future_ == other.future_; }

private:
    // Drops the oldest past steps beyond most, then beyond the budget (keeping the newest).
    void keepWithinBounds();

    std::vector<Step> past_;
    std::vector<Step> future_;
    std::size_t budget_ = mostBytes;
};

}  // namespace tarvi
