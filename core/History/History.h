#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/Format/Project.h"
#include "core/History/Parts.h"

namespace tarvi {

// The undo history of one project: for each step, the JSON of every part it changed, from before
// and from after it. Undo writes a step's "before" parts back into the project, redo its "after"
// parts; parts a step did not change are left alone.
//
// A plain value owned by its caller; not safe to change from two threads at once.
class History {
public:
    // One named step. Every step that record() makes has the same non-empty set of part names on
    // both sides; a step read from a file may not.
    struct Step {
        std::string name;
        PartData before;
        PartData after;

        bool operator==(const Step&) const = default;
    };

    // The most steps record() leaves in past().
    static constexpr std::size_t most = 100;

    History() = default;
    // A history as stored, kept as it is (also a past longer than most, until the next record).
    History(std::vector<Step> past, std::vector<Step> future) : past_(std::move(past)), future_(std::move(future)) {}

    // Steps that can be undone, oldest first; the last is undone next.
    const std::vector<Step>& past() const { return past_; }
    // Steps that can be redone; the last is redone next.
    const std::vector<Step>& future() const { return future_; }

    std::optional<std::string> undoName() const;
    std::optional<std::string> redoName() const;

    // Records the step that turned from into to under the name, dropping the oldest steps beyond
    // most and clearing the redo list. Does nothing, redo list included, when no part changed.
    void record(const std::string& name, const Project& from, const Project& to);
    // Undoes the last step on the project and gives its name; nothing when there is none.
    std::optional<std::string> undo(Project& project);
    // Redoes the last undone step on the project and gives its name; nothing when there is none.
    std::optional<std::string> redo(Project& project);

    bool operator==(const History&) const = default;

private:
    std::vector<Step> past_;
    std::vector<Step> future_;
};

}  // namespace tarvi
