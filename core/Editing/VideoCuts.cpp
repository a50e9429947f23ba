// The cut editing rules of Video: every change of a video's cut list goes through them.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "core/Format/Video.h"
#include "core/Render/VideoTime.h"

namespace tarvi {

namespace {

// How near a video time must be to the video's end or a cut's start to count as that point.
constexpr double edgeTolerance = 0.001;

// A copy of the cut under a fresh id spanning start … end.
Cut piece(const Cut& cut, double start, double end) {
    // Copying first carries over whatever else the cut holds besides its id and times.
    Cut result = cut;
    result.id = Uuid::random();
    result.start = start;
    result.end = end;
    return result;
}

}  // namespace

std::vector<double> Video::starts() const { return VideoTime::starts(cuts); }

std::vector<double> Video::edits() const {
    auto result = starts();
    result.push_back(length());
    return result;
}

std::optional<std::size_t> Video::indexOf(const Uuid& cut) const {
    const auto found = std::find_if(cuts.begin(), cuts.end(), [&](const Cut& each) { return each.id == cut; });
    if (found == cuts.end()) return std::nullopt;
    return static_cast<std::size_t>(found - cuts.begin());
}

// Each cut owns its start but not its end. With cuts of 2 s and 3 s, time 2 gives index 1 and time
// 5 gives nothing.
std::optional<std::size_t> Video::indexAtTime(double t) const {
    double start = 0;
    for (std::size_t index = 0; index < cuts.size(); ++index) {
        if (start <= t && t < start + cuts[index].length()) return index;
        start += cuts[index].length();
    }
    return std::nullopt;
}

// The place changes at the middle of each cut. With cuts of 2 s and 4 s, times below 1 give 0,
// times from 1 up to 4 give 1, and later ones give 2.
std::size_t Video::placeAtTime(double t) const {
    double start = 0;
    for (std::size_t index = 0; index < cuts.size(); ++index) {
        if (t < start + cuts[index].length() * 0.5) return index;
        start += cuts[index].length();
    }
    return cuts.size();
}

std::optional<double> Video::startOf(const Uuid& cut) const {
    const auto index = indexOf(cut);
    if (!index) return std::nullopt;
    return starts()[*index];
}

Uuid Video::insert(Cut cut, std::optional<std::ptrdiff_t> index) {
    const auto count = static_cast<std::ptrdiff_t>(cuts.size());
    const std::ptrdiff_t at = std::clamp(index.value_or(count), std::ptrdiff_t{0}, count);
    // Read before the cut is moved into the list.
    const Uuid id = cut.id;
    cuts.insert(cuts.begin() + at, std::move(cut));
    return id;
}

Uuid Video::insertAtTime(Cut cut, double t) {
    const auto located = VideoTime::locate(t, cuts);
    if (!located) return insert(std::move(cut));
    const std::size_t index = located->cut;
    // The end and start checks come before the split, so that a time within a millisecond of an
    // existing edge adds the cut there and leaves its neighbours whole.
    if (t >= length() - edgeTolerance) return insert(std::move(cut));
    if (std::abs(t - starts()[index]) < edgeTolerance)
        return insert(std::move(cut), static_cast<std::ptrdiff_t>(index));
    split(cuts[index].id, located->at);
    // The place between the two halves. If `split` refused because a half would be too short, the
    // same index puts the new cut behind the undivided one.
    return insert(std::move(cut), static_cast<std::ptrdiff_t>(index + 1));
}

std::optional<Uuid> Video::split(Uuid cut, double s) {
    const auto index = indexOf(cut);
    if (!index) return std::nullopt;
    Cut& first = cuts[*index];
    // Both halves must reach `shortestCut`; the negated form also refuses a NaN time.
    if (!(s - first.start >= shortestCut && first.end - s >= shortestCut)) return std::nullopt;
    // Made while `first` still has its old end. The first half keeps the original id, the second
    // gets a new one.
    Cut second = piece(first, s, first.end);
    first.end = s;
    const Uuid id = second.id;
    // The insert may move the cuts in memory, so `first` must not be used from here on.
    cuts.insert(cuts.begin() + static_cast<std::ptrdiff_t>(*index) + 1, std::move(second));
    return id;
}

std::optional<Uuid> Video::splitAtTime(double t) {
    const auto located = VideoTime::locate(t, cuts);
    if (!located) return std::nullopt;
    return split(cuts[located->cut].id, located->at);
}

void Video::trim(Uuid cut, bool startEdge, double to, double sourceLength) {
    const auto index = indexOf(cut);
    if (!index) return;
    Cut& trimmed = cuts[*index];
    // The outer limit wins when the two conflict: the start never goes below 0 and the end never
    // passes the source length, even if the cut is then shorter than `shortestCut`.
    if (startEdge) trimmed.start = std::max(0.0, std::min(to, trimmed.end - shortestCut));
    else trimmed.end = std::min(sourceLength, std::max(to, trimmed.start + shortestCut));
}

void Video::slip(Uuid cut, double toStart, double sourceLength) {
    const auto index = indexOf(cut);
    if (!index) return;
    Cut& slipped = cuts[*index];
    const double length = slipped.length();
    // Holds the whole cut inside the source: a cut of 4–7 in a 10 s source slipped to 9 becomes
    // 7–10. The inner maximum makes a cut longer than its source start at 0.
    slipped.start = std::min(std::max(toStart, 0.0), std::max(sourceLength - length, 0.0));
    slipped.end = slipped.start + length;
}

void Video::move(Uuid cut, std::ptrdiff_t to) {
    const auto index = indexOf(cut);
    if (!index) return;
    const auto from = static_cast<std::ptrdiff_t>(*index);
    Cut moved = std::move(cuts[*index]);
    cuts.erase(cuts.begin() + from);
    // `to` counts places in the list before the removal, so a move to the right loses one. Moving
    // A to 3 in A B C D gives B C A D; moving a cut to its own index or the next one changes
    // nothing.
    const std::ptrdiff_t target = from < to ? to - 1 : to;
    const std::ptrdiff_t at = std::clamp(target, std::ptrdiff_t{0}, static_cast<std::ptrdiff_t>(cuts.size()));
    cuts.insert(cuts.begin() + at, std::move(moved));
}

void Video::remove(Uuid cut) {
    std::erase_if(cuts, [&](const Cut& each) { return each.id == cut; });
}

double Video::takeOut(std::vector<TimeRange> ranges, Uuid cut, double shortest) {
    const auto index = indexOf(cut);
    if (!index) return 0;
    const Cut original = cuts[*index];
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const TimeRange& left, const TimeRange& right) { return left.lower < right.lower; });

    std::vector<Cut> pieces;
    double kept = 0;
    const auto keep = [&](double start, double end) {
        if (end - start < shortest) return;
        pieces.push_back(piece(original, start, end));
        kept += end - start;
    };
    double position = original.start;
    for (const auto& range : ranges) {
        // Skips ranges outside the cut or already passed, so the position only moves forward when
        // ranges overlap or nest.
        if (!(position < range.upper && range.lower < original.end)) continue;
        keep(position, range.lower);
        position = range.upper;
    }
    keep(position, original.end);
    // When no piece is long enough the cut stays as it is, rather than vanishing.
    if (pieces.empty()) return 0;

    const auto at = cuts.begin() + static_cast<std::ptrdiff_t>(*index);
    // The pieces take the cut's place in order. They all have new ids, so the old id no longer
    // finds anything, even if no range touched the cut.
    cuts.insert(cuts.erase(at), std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
    return original.length() - kept;
}

}  // namespace tarvi
