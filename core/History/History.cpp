#include "core/History/History.h"

#include <atomic>
#include <iterator>

namespace tarvi {

namespace {

std::optional<std::string> lastName(const std::vector<History::Step>& steps) {
    if (steps.empty()) return std::nullopt;
    return steps.back().name;
}

// Moves the last step of from onto to after applying its before or after side to the project.
std::optional<std::string> move(std::vector<History::Step>& from, std::vector<History::Step>& to, Project& project,
                                CopyOnWrite<PartData> History::Step::*side) {
    if (from.empty()) return std::nullopt;
    History::Step step = std::move(from.back());
    from.pop_back();
    project.apply(*(step.*side));
    to.push_back(std::move(step));
    return to.back().name;
}

// Identities are unique within the process, over every history.
std::uint64_t nextStepId() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

void identify(std::vector<History::Step>& steps) {
    for (auto& step : steps)
        if (step.id == 0) step.id = nextStepId();
}

const History::Step* findIn(const std::vector<History::Step>& steps, std::uint64_t id) {
    for (const auto& step : steps)
        if (step.id == id) return &step;
    return nullptr;
}

}  // namespace

History::History(std::vector<Step> past, std::vector<Step> future) : past_(std::move(past)), future_(std::move(future)) {
    identify(past_);
    identify(future_);
}

const History::Step* History::find(std::uint64_t id) const {
    if (const auto* step = findIn(past_, id)) return step;
    return findIn(future_, id);
}

std::optional<std::string> History::undoName() const { return lastName(past_); }

std::optional<std::string> History::redoName() const { return lastName(future_); }

void History::record(const std::string& name, const Project& from, const Project& to) {
    record(name, Parts::changed(from, to));
}

void History::record(const std::string& name, Parts::Changes changes) {
    if (changes.after.empty()) return;
    // A past read from a file may be longer than most: it is cut down in one go.
    if (past_.size() >= most) {
        const auto dropped = static_cast<std::ptrdiff_t>(past_.size() - most + 1);
        past_.erase(past_.begin(), std::next(past_.begin(), dropped));
    }
    past_.push_back(
        Step{.name = name, .before = std::move(changes.before), .after = std::move(changes.after), .id = nextStepId()});
    future_.clear();
}

std::optional<std::string> History::undo(Project& project) {
    return move(past_, future_, project, &Step::before);
}

std::optional<std::string> History::redo(Project& project) {
    return move(future_, past_, project, &Step::after);
}

void History::changeTranscript(const Uuid& source, const std::function<void(Transcript&)>& change) {
    const std::string part = std::string(Parts::transcriptPrefix) + source.text();
    const auto carry = [&](CopyOnWrite<PartData>& side) {
        const auto held = side->find(part);
        if (held == side->end()) return;
        Bytes data = held->second;
        if (Parts::changeTranscript(data, change)) side.edit()[part] = std::move(data);
    };
    for (auto* steps : {&past_, &future_})
        for (Step& step : *steps) {
            carry(step.before);
            carry(step.after);
        }
}

}  // namespace tarvi
