#include "core/Render/LinesByStart.h"

#include <algorithm>
#include <cmath>

namespace tarvi {
namespace {

// A line reaching no more than this into a cut, at either edge, is not captioned there.
constexpr double kEdgeSlack = 0.05;

}  // namespace

LinesByStart::LinesByStart(CopyOnWrite<Transcript> transcript) : transcript_(std::move(transcript)) {
    const std::vector<Line>& lines = transcript_->lines;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const Line& line = lines[index];
        // A line whose start or end is not a number fails every test of holds().
        if (line.gone == true || std::isnan(line.start) || std::isnan(line.end)) continue;
        byStart_.push_back(index);
    }
    const auto start = [&lines](std::size_t index) { return lines[index].start; };
    // Transcripts are mostly stored in time order already.
    if (!std::ranges::is_sorted(byStart_, {}, start)) std::ranges::stable_sort(byStart_, {}, start);
    latestEnd_.reserve(byStart_.size());
    for (const std::size_t index : byStart_)
        latestEnd_.push_back(latestEnd_.empty() ? lines[index].end : std::max(latestEnd_.back(), lines[index].end));
}

bool LinesByStart::holds(const Cut& cut, double start, double end) {
    return cut.start + kEdgeSlack < end && start < cut.end - kEdgeSlack;
}

std::vector<std::size_t> LinesByStart::held(const Cut& cut) const {
    const std::vector<Line>& lines = transcript_->lines;
    const double after = cut.start + kEdgeSlack;
    const double before = cut.end - kEdgeSlack;
    // Ends up to `after` all fail holds(); when `after` is not a number every place does.
    const auto firstReaching = std::ranges::partition_point(latestEnd_, [after](double end) { return !(after < end); });
    std::vector<std::size_t> found;
    for (auto place = byStart_.begin() + (firstReaching - latestEnd_.begin()); place != byStart_.end(); ++place) {
        const Line& line = lines[*place];
        if (!(line.start < before)) break;
        if (holds(cut, line.start, line.end)) found.push_back(*place);
    }
    std::ranges::sort(found);
    return found;
}

}  // namespace tarvi
