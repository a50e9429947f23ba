/*
 * Turns a source's samples and sound into picks, and spreads picks over a row of footage. picks
 * gives each sample a score or none, joins good samples into runs across short gaps, drops runs
 * that are too short and cuts long ones to their best window. spread lays the footage end to end
 * on one timeline, takes the best pick of each stretch and tries a random placement where there is
 * none. An absent score marks an excluded sample and differs from 0, because a run may bridge a
 * low score but not an absent one.
 */
#include "core/Picking/Picker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>

namespace tarvi::picking::Picker {

namespace {

constexpr double preferBonus = 0.15;

// A count from a product of a rate and a time; numbers outside what a count can hold (and NaN,
// taken as 0) are held to it, so a careless rule never makes the conversion undefined.
long long wholeCount(double value) {
    if (std::isnan(value)) return 0;
    // A quarter of the maximum fits the type even after rounding to double, and leaves room for
    // the small additions made to a count later.
    constexpr double limit = static_cast<double>(std::numeric_limits<long long>::max() / 4);
    return static_cast<long long>(std::clamp(value, -limit, limit));
}

double valueAt(const std::vector<std::optional<double>>& scores, std::size_t index) {
    return scores[index].value_or(0);
}

// The move most samples of the range have; on equal counts the one whose name comes first in
// alphabetical order.
std::optional<Samples::Move> mostCommonMove(const Samples& samples, std::size_t lower, std::size_t upper) {
    using Move = Samples::Move;
    // A move added to the enum must be added here in name order, or it can never be chosen.
    constexpr std::array alphabetical{Move::mixed, Move::pan, Move::roll, Move::still, Move::tilt, Move::zoom};
    std::map<Move, std::size_t> counts;
    for (std::size_t k = lower; k < upper; ++k) ++counts[samples.moves[k]];
    std::optional<Move> best;
    std::size_t bestCount = 0;
    for (Move move : alphabetical) {
        // Strictly greater keeps the earlier name on a tie: two pan and two still give pan. An
        // empty range gives no move.
        if (counts[move] > bestCount) {
            best = move;
            bestCount = counts[move];
        }
    }
    return best;
}

// A real number drawn uniformly from a up to, not including, b.
double draw(double a, double b, const RandomWords& random) {
    // The shift leaves the top 53 bits of a 64-bit word, as many as a double holds exactly, so
    // unit is at least 0 and below 1.
    const double unit = static_cast<double>(random() >> 11) * 0x1.0p-53;
    const double value = a + (b - a) * unit;
    // Rounding can land the sum on b itself; stepping back one double keeps b out.
    return value < b ? value : std::nextafter(b, a);
}

// The part of one footage entry that overlaps a timeline stretch, in source seconds. latest is the
// last start to draw, and lies before start when the full length no longer fits.
struct Piece {
    Uuid source;
    double start = 0;
    double latest = 0;
    double span = 0;
};

// Picks a piece with a chance in proportion to its overlap, then a start inside it. With sources
// of 10 s and 20 s, the stretch 8 to 12 and length 3, the pieces are 8 to 10 of the first and 0 to
// 2 of the second, equally likely. The first has latest 7, before its start, so it gives 8 to 10,
// cut at the source's end.
std::optional<Pick> anywhere(double length, double from, double to, const std::vector<Footage>& footage,
                             const std::map<Uuid, double>& offsets, const RandomWords& random) {
    std::vector<Piece> pieces;
    double total = 0;
    for (const Footage& entry : footage) {
        const auto offset = offsets.find(entry.source);
        if (offset == offsets.end()) continue;
        const double a = std::max(from - offset->second, 0.0);
        const double b = std::min(to - offset->second, entry.length);
        if (a < b) {
            pieces.push_back({entry.source, a, std::min(b, entry.length - length), b - a});
            total += b - a;
        }
    }
    if (pieces.empty() || !(total > 0)) return std::nullopt;
    double r = draw(0, total, random);
    // The last piece stands in case rounding leaves r at 0 or above after all the subtractions.
    const Piece* chosen = &pieces.back();
    for (const Piece& piece : pieces) {
        r -= piece.span;
        if (r < 0) {
            chosen = &piece;
            break;
        }
    }
    double start = chosen->start;
    if (chosen->start < chosen->latest) start = draw(chosen->start, chosen->latest, random);
    const auto first = std::ranges::find_if(footage, [&](const Footage& f) { return f.source == chosen->source; });
    return Pick{chosen->source, start, std::min(start + length, first->length), std::nullopt};
}

}  // namespace

std::vector<std::optional<double>> scores(const Samples& samples, const Heard& heard, const PickRules& rules) {
    using Behaviour = PickRules::Behaviour;
    const std::size_t n = samples.count();
    std::vector<std::optional<double>> result;
    result.reserve(n);
    if (n == 0) return result;
    const int usual = heard.usual();
    const double weights = rules.sharpness + rules.exposure + rules.steadiness;
    for (std::size_t i = 0; i < n; ++i) {
        if (rules.moves && !rules.moves->contains(samples.moves[i])) {
            result.emplace_back();
            continue;
        }
        // Weights that sum to 0 or less give 0 instead of a division by zero. With equal weights,
        // measures of 204, 153 and 153 give 170 / 255, about 0.67; a preferred voice lifts that to
        // 0.82 and preferred loudness to 0.97.
        double value = weights <= 0 ? 0
                                    : (rules.sharpness * samples.sharpness[i] + rules.exposure * samples.exposure[i] +
                                       rules.steadiness * samples.steadiness[i]) /
                                          weights / 255.0;
        const double time = samples.time(i);
        bool excluded = false;
        if (heard.isVoiced(time)) {
            switch (rules.voice) {
                // This continue moves on to the next sample, so an included voice wins even where
                // loudness would exclude.
                case Behaviour::include: result.emplace_back(1.0); continue;
                case Behaviour::prefer: value += preferBonus; break;
                case Behaviour::ignore: break;
                case Behaviour::avoid: value -= preferBonus; break;
                // Only flagged for now, because a loud sample under include still scores 1 below.
                case Behaviour::exclude: excluded = true; break;
            }
        }
        if (heard.isLoud(time, usual)) {
            switch (rules.loud) {
                case Behaviour::include: result.emplace_back(1.0); continue;
                case Behaviour::prefer: if (!excluded) value += preferBonus; break;
                case Behaviour::ignore: break;
                case Behaviour::avoid: if (!excluded) value -= preferBonus; break;
                case Behaviour::exclude: excluded = true; break;
            }
        }
        if (excluded) {
            result.emplace_back();
            continue;
        }
        // Clamping comes after both bonuses, so they can't push a score past 1. NaN is handled
        // apart since clamp would let it through.
        result.emplace_back(std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0));
    }
    return result;
}

// Slides a window of n scores over the range and keeps the largest sum, the earliest on a tie.
// Scores 0.6, 0.9, 0.8, 0.7 with n = 2 sum to 1.5, 1.7 and 1.5, giving [1, 3). The range must hold
// at least n samples, since the first sum reads n without checking.
IndexRange bestWindow(std::size_t n, IndexRange range, const std::vector<std::optional<double>>& scores) {
    const std::size_t lo = range.lower;
    double sum = 0;
    for (std::size_t k = lo; k < lo + n; ++k) sum += valueAt(scores, k);
    std::size_t best = lo;
    double bestSum = sum;
    // The running sum takes in the entering score and lets go of the leaving one in one step.
    for (std::size_t s = lo + 1; s + n <= range.upper; ++s) {
        sum = sum + (valueAt(scores, s + n - 1) - valueAt(scores, s - 1));
        if (sum > bestSum) {
            best = s;
            bestSum = sum;
        }
    }
    return {best, best + n};
}

std::vector<Pick> picks(const Uuid& source, const Samples& samples, const Heard& heard, const PickRules& rules) {
    const auto scored = scores(samples, heard, rules);
    const std::size_t n = scored.size();
    std::vector<bool> good(n);
    // An absent score becomes -1, below any least from 0 to 1, so an excluded sample isn't good
    // even when least is 0.
    for (std::size_t i = 0; i < n; ++i) good[i] = scored[i].value_or(-1) >= rules.least;
    // The most samples in a row that a run may bridge: 0.5 s at 4 samples per second gives 2.
    const long long gap = wholeCount(std::round(rules.bridge * samples.rate));

    std::vector<IndexRange> runs;
    for (std::size_t i = 0; i < n;) {
        if (!good[i]) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < n) {
            if (good[j]) {
                ++j;
                continue;
            }
            // The first good sample close enough ahead, reached over no excluded sample.
            const std::size_t reach = gap < 0 ? j : std::min(n, j + static_cast<std::size_t>(gap) + 1);
            std::optional<std::size_t> next;
            for (std::size_t k = j; k < reach; ++k) {
                if (good[k]) {
                    next = k;
                    break;
                }
            }
            // Stopping here leaves j just past the last good sample, so a run never ends in a gap.
            // With least 0.6, scores 0.7, 0.5, 0.8 can join, while 0.7, absent, 0.8 give two runs.
            if (!next || std::any_of(scored.begin() + static_cast<std::ptrdiff_t>(j),
                                     scored.begin() + static_cast<std::ptrdiff_t>(*next),
                                     [](const auto& score) { return !score; })) {
                break;
            }
            j = *next;
        }
        runs.push_back({i, j});
        i = j;
    }

    // Rounded up so that a run is never shorter than asked: 1.5 s at 5 samples per second needs 8
    // samples. Bridged samples count towards the length.
    const long long fewest = wholeCount(std::ceil(samples.rate * rules.shortest));
    // At least one sample, so the mean below never divides by zero.
    const long long window = std::max(1LL, wholeCount(std::round(samples.rate * rules.longest)));
    const int usual = heard.usual();
    std::vector<Pick> result;
    for (const IndexRange& run : runs) {
        const auto length = static_cast<long long>(run.upper - run.lower);
        if (length < fewest) continue;
        const IndexRange kept = length > window ? bestWindow(static_cast<std::size_t>(window), run, scored) : run;
        // The upper index is exclusive, so samples [10, 20) at 5 per second become 2 s to 4 s.
        Pick pick{source, static_cast<double>(kept.lower) / samples.rate,
                  static_cast<double>(kept.upper) / samples.rate, std::nullopt};
        double sum = 0;
        for (std::size_t k = kept.lower; k < kept.upper; ++k) {
            sum += valueAt(scored, k);
            pick.voiced = pick.voiced || heard.isVoiced(samples.time(k));
            pick.loud = pick.loud || heard.isLoud(samples.time(k), usual);
        }
        pick.score = sum / static_cast<double>(kept.upper - kept.lower);
        pick.move = mostCommonMove(samples, kept.lower, kept.upper);
        result.push_back(pick);
    }
    return result;
}

// Walks the timeline in steps of every: 25 s of footage with every at 10 gives 0 to 10, 10 to 20
// and 20 to 25. A chosen pick keeps its own length; length applies only to random placements.
std::vector<Pick> spread(const std::vector<Footage>& footage, double every, double length,
                         const std::vector<Pick>& picks, const RandomWords& random) {
    if (!(every > 0) || !(length > 0)) return {};
    std::map<Uuid, double> offsets;
    double total = 0;
    for (const Footage& entry : footage) {
        offsets[entry.source] = total;  // a source listed twice keeps its last offset
        total += entry.length;
    }
    if (!(total > 0)) return {};
    std::vector<Pick> result;
    for (double t = 0;;) {
        const double e = std::min(t + every, total);
        const Pick* best = nullptr;
        for (const Pick& pick : picks) {
            const auto offset = offsets.find(pick.source);
            if (offset == offsets.end()) continue;
            const double middle = offset->second + (pick.start + pick.end) * 0.5;
            // A pick belongs to the stretch holding its middle, so it is used at most once; a
            // middle on a boundary goes to the later stretch. Equal scores keep the pick listed
            // first, and an absent score counts as 0.
            if (t <= middle && middle < e && (!best || pick.score.value_or(0) > best->score.value_or(0))) best = &pick;
        }
        if (best) {
            result.push_back(*best);
        } else if (auto placed = anywhere(length, t, e, footage, offsets, random)) {
            result.push_back(*placed);
        }
        const double next = t + every;
        if (next >= total || next <= t) break;  // the second test ends a stretch too small to move t
        t = next;
    }
    return result;
}

}  // namespace tarvi::picking::Picker
