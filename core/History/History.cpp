#include "core/History/History.h"

#include <iterator>

namespace tarvi {

namespace {

std::optional<std::string> lastName(const std::vector<History::Step>& steps) {
    if (steps.empty()) return std::nullopt;
    return steps.back().name;
}

// Moves the last step of from onto to after applying its before or after side to the project.
std::optional<std::string> move(std::vector<History::Step>& from, std::vector<History::Step>& to, Project& project,
                                PartData History::Step::*side) {
    if (from.empty()) return std::nullopt;
    History::Step step = std::move(from.back());
    from.pop_back();
    project.apply(step.*side);
    to.push_back(std::move(step));
    return to.back().name;
}

}  // namespace

std::optional<std::string> History::undoName() const { return lastName(past_); }

std::optional<std::string> History::redoName() const { return lastName(future_); }

void History::record(const std::string& name, const Project& from, const Project& to) {
    auto changes = Parts::changed(from, to);
    if (changes.after.empty()) return;
    // A past read from a file may be longer than most: it is cut down in one go.
    if (past_.size() >= most) {
        const auto dropped = static_cast<std::ptrdiff_t>(past_.size() - most + 1);
        past_.erase(past_.begin(), std::next(past_.begin(), dropped));
    }
    past_.push_back(Step{.name = name, .before = std::move(changes.before), .after = std::move(changes.after)});
    future_.clear();
}

std::optional<std::string> History::undo(Project& project) {
    return move(past_, future_, project, &Step::before);
}

std::optional<std::string> History::redo(Project& project) {
    return move(future_, past_, project, &Step::after);
}

}  // namespace tarvi
