/*
 * Keeps a project's undo and redo steps as two stacks, each with its next step at the end.
 * Recording pushes a step onto the past and empties the future; undo and redo pass one step
 * between the stacks and write one of its sides into the project on the way. Only record() and
 * putBefore() trim the past, working from the newest step back.
 */
#include "core/History/History.h"

#include <algorithm>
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
    // Taken out whole, id included, so find() still finds the step by the same id once it is in
    // the other list.
    History::Step step = std::move(from.back());
    from.pop_back();
    project.apply(*(step.*side));
    to.push_back(std::move(step));
    return to.back().name;
}

// Identities are unique within the process, over every history.
std::uint64_t nextStepId() {
    // Counting starts at 1, which leaves 0 to mean "no id yet" for identify(). The counter is
    // atomic because separate histories may take ids on different threads.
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

History::History(std::vector<Step> past, std::vector<Step> future, std::size_t budget)
    : past_(std::move(past)), future_(std::move(future)), budget_(budget) {
    identify(past_);
    identify(future_);
}

// The pointer leads into past_ or future_, so it holds only until the history next changes.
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
    past_.push_back(
        Step{.name = name, .before = std::move(changes.before), .after = std::move(changes.after), .id = nextStepId()});
    // The undone steps hold parts from before this edit; redoing one could overwrite what was just
    // recorded.
    future_.clear();
    keepWithinBounds();
}

void History::putBefore(std::vector<Step> older) {
    identify(older);
    older.insert(older.end(), std::make_move_iterator(past_.begin()), std::make_move_iterator(past_.end()));
    past_ = std::move(older);
    // With 60 older steps before 70 of its own, the 30 oldest go, all of them from the older ones.
    keepWithinBounds();
}

std::size_t History::storedSize(const Step& step) {
    // {"name":"…","before":{…},"after":{…}} and a comma.
    constexpr std::size_t frame = 32;
    // "key":"…", with the quotes, the colon and the comma.
    constexpr std::size_t perPart = 6;
    std::size_t size = frame + step.name.size();
    // Base64 turns every started group of 3 bytes into 4 characters, so dividing must come before
    // multiplying: 10 bytes give (10 + 2) / 3 * 4 = 16.
    for (const PartData* side : {&*step.before, &*step.after})
        for (const auto& [part, data] : *side) size += perPart + part.size() + (data.size() + 2) / 3 * 4;
    return size;
}

void History::keepWithinBounds() {
    // A past read from a file may be longer than most or over the budget: it is cut down in one go.
    std::size_t keep = std::min(past_.size(), most);
    std::size_t bytes = 0;
    for (std::size_t kept = 0; kept < keep; ++kept) {
        bytes += storedSize(past_[past_.size() - 1 - kept]);
        // With a budget of 100 and sizes 30, 50 and 40 from the newest back, the sum reaches 120
        // at kept = 2, so two steps stay. The test on kept spares the newest step whatever its
        // size.
        if (kept > 0 && bytes > budget_) {
            keep = kept;
            break;
        }
    }
    past_.erase(past_.begin(), std::prev(past_.end(), static_cast<std::ptrdiff_t>(keep)));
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
        // The change works on a copy of the bytes, and edit() is called only once it has
        // succeeded, so an unchanged side goes on sharing its data.
        if (Parts::changeTranscript(data, change)) side.edit()[part] = std::move(data);
    };
    // Undo applies the before sides and redo the after sides, so a side passed over would bring
    // the old transcript back.
    for (auto* steps : {&past_, &future_})
        for (Step& step : *steps) {
            carry(step.before);
            carry(step.after);
        }
}

}  // namespace tarvi
