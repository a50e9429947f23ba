#include "app/Editor/Player/BackwardStretches.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/Editor/Player/KeyFrames.h"
#include "app/Editor/Player/PlayheadLead.h"

namespace tarvi {

namespace {

// Seconds of frames the first stretch from rest holds: cold, few, so that the first picture comes
// soon; where the pictures are kept, the moment before a still that its decoder keeps.
constexpr double kFirstFromCold = 0.1;
constexpr double kFirstFromKept = 0.3;
// The share of a stretch's showing time the drawing of the one before it may take, the rest
// riding over a slower stretch.
constexpr double kKeepUp = 0.8;
// Where drawing at half the step would take under this share of the pictures' showing time, more
// of them are drawn again; well below `kKeepUp`, so that the step does not swing back and forth.
constexpr double kRoomToSpare = 0.6;
// After a reach longer than this, where drawing every frame from a key picture would leave the
// picture standing longer than this too, every second frame is drawn instead if that stands at
// most half as long, though it too ends late.
constexpr double kLongStand = 0.25;
// What each frame between two pictures drawn adds to a picture's cost, as a share of the picture:
// the pictures nobody refers to are passed over, and the rest decode without being drawn.
constexpr double kBetweenShare = 0.3;
// The share of the time left that drawing every frame from a key picture on the way to a place
// may take (see afterKeptSparsely); decoding them takes about as much again.
constexpr double kFromItsKeyDrawing = 0.5;
// The share of the time left beyond which reaching a place from its key picture makes it worth
// drawing every second frame on the way rather than reaching it again for each stretch before.
constexpr double kLongReach = 0.6;

// What a picture costs drawn every `step` frames, in pictures drawn every frame.
double costOf(std::int64_t step) {
    return 1 + kBetweenShare * static_cast<double>(std::max<std::int64_t>(0, step - 1));
}

// A count of pictures from a double, at least one and at most `most`.
std::int64_t pictures(double count, std::int64_t most) {
    if (!(count >= 1)) return 1;
    return count >= static_cast<double>(most) ? most : std::max<std::int64_t>(1, static_cast<std::int64_t>(count));
}

double nonNegative(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

// The whole frames of `frame` seconds the playhead runs ahead of the picture showing at `speed`.
std::int64_t leadFrames(double frame, double speed) {
    return static_cast<std::int64_t>(std::floor(std::min(PlayheadLead::most(speed) / frame, 1e9)));
}

}  // namespace

BackwardStretches::BackwardStretches(double frame, double speed, std::int64_t stride, std::size_t pictureBytes,
                                     std::vector<std::int64_t> keys, std::size_t budget)
    : frame_(std::isfinite(frame) && frame > 0 ? frame : 1.0 / 30),
      speed_(std::isfinite(speed) && speed > 0 ? speed : 1),
      stride_(std::max<std::int64_t>(1, stride)),
      most_(std::max<std::int64_t>(2, static_cast<std::int64_t>(budget / 2 / std::max<std::size_t>(1, pictureBytes)))),
      lead_(leadFrames(frame_, speed_)),
      keys_(std::move(keys)) {}

BackwardStretches::Stretch BackwardStretches::ending(std::int64_t last, std::int64_t count, std::int64_t step) const {
    const std::int64_t first = last - (count - 1) * step;
    return Stretch{first >= 0 ? first : last % step, last, step};
}

std::optional<std::int64_t> BackwardStretches::fromKey(std::int64_t last, std::int64_t step) const {
    const std::optional<std::int64_t> key = keyFrameAtOrBefore(keys_, last);
    if (!key) return std::nullopt;
    return (last - *key) / step + 1;
}

BackwardStretches::Stretch BackwardStretches::first(std::int64_t last, Start start) const {
    last = std::max<std::int64_t>(0, last);
    if (start == Start::turned) return ending(last, pictures(std::ceil(1.0 / frame_), most_), stride_);
    const double seconds = start == Start::kept ? kFirstFromKept : kFirstFromCold;
    std::int64_t count = pictures(std::ceil(seconds / frame_ / static_cast<double>(stride_)), most_);
    if (const std::optional<std::int64_t> keyed = fromKey(last, stride_)) count = std::min(count, *keyed);
    return ending(last, count, stride_);
}

BackwardStretches::Stretch BackwardStretches::afterKeptSparsely(std::int64_t still, std::int64_t last,
                                                                KeptCosts costs, double seconds) const {
    last = std::max<std::int64_t>(0, last);
    const std::optional<std::int64_t> key = keyFrameAtOrBefore(keys_, last);
    if (!key || key != keyFrameAtOrBefore(keys_, still)) return first(last, Start::cold);
    seconds = nonNegative(seconds);
    const std::int64_t frames = last - *key;
    const double drawing = nonNegative(costs.drawEach) * static_cast<double>(std::min(frames / stride_ + 1, most_));
    const bool whole = drawing <= kFromItsKeyDrawing * seconds;
    // Where reaching it is quick, the stretches before are planned as usual: reaching each from
    // the key picture then costs less than the frames every second one would drop.
    if (!whole && nonNegative(costs.reachEach) * static_cast<double>(frames) <= kLongReach * seconds)
        return first(last, Start::cold);
    const std::int64_t step = whole ? stride_ : 2 * stride_;
    const std::int64_t count = frames / step + 1;
    if (count > most_) return ending(last, most_, step);
    // From the key picture itself, which costs the least of all to draw; `last` may then be
    // passed over, as every other frame between is.
    return Stretch{*key, *key + (count - 1) * step, step};
}

std::optional<BackwardStretches::Stretch> BackwardStretches::before(const Stretch& shown, Drawn drawn,
                                                                     std::int64_t playhead) const {
    const std::optional<Stretch> inTime = beforeRunningOn(shown, drawn, playhead);
    // Where every frame is drawn in time, what drawing fell behind by was a single long reach: the
    // playhead goes on over the frames it left out once, and every frame shows again from there.
    if (!inTime || inTime->step <= stride_) return inTime;
    // Where frames are dropped already, drawing falls behind stretch after stretch, and the player
    // holds the playhead within its lead of the last picture shown: the first of `shown`, or,
    // where the playhead passed that before it was handed on, one after it, which the playhead
    // already stands near. Frames between that place and the pictures drawn in time would be
    // leapt over at once as those pictures come, again and again: the stretch is spread up to
    // there instead. Unless the reach stood the picture so long that even the widest step cannot
    // make up the frames it left for the same cost: drawn sparsely far from their key picture,
    // they would leave the picture standing stretch after stretch, and are leapt over once.
    const bool passed = shown.first > playhead + 1;
    const std::int64_t waits = passed ? playhead : shown.first - lead_;
    return spreadUpTo(*inTime, std::min(waits, shown.first - shown.step)).value_or(*inTime);
}

std::optional<BackwardStretches::Stretch> BackwardStretches::spreadUpTo(const Stretch& stretch,
                                                                         std::int64_t end) const {
    if (stretch.last >= end) return stretch;
    // No dearer to draw than `stretch`, so that drawing falls no further behind: a wider step
    // passes over more frames between pictures, each far cheaper than a picture drawn, so that
    // fewer pictures cover more frames for the same cost.
    const double cost = static_cast<double>(stretch.count()) * costOf(stretch.step);
    const std::int64_t widest = std::max(kMostSkipped * stride_, stretch.step);
    const std::int64_t span = end - stretch.first;
    for (std::int64_t step = stretch.step; step <= widest; step += stride_) {
        const std::int64_t count = span / step + 1;
        if (count <= most_ && static_cast<double>(count) * costOf(step) <= cost)
            return Stretch{end - (count - 1) * step, end, step};
    }
    return std::nullopt;
}

std::optional<BackwardStretches::Stretch> BackwardStretches::beforeRunningOn(const Stretch& shown, Drawn drawn,
                                                                              std::int64_t playhead) const {
    const std::int64_t count = shown.count();
    const double firstPicture = nonNegative(drawn.firstPicture);
    const double seconds = std::max(firstPicture, nonNegative(drawn.seconds));
    // Drawing time per picture once decoding has found its place; a single picture is all place.
    const double perPicture = count > 1 ? (seconds - firstPicture) / static_cast<double>(count - 1) : seconds;
    const auto perPictureAt = [&](std::int64_t every) { return perPicture * costOf(every) / costOf(shown.step); };
    const auto longestAt = [&](std::int64_t every) {
        return pictures(std::ceil(kLongest / (static_cast<double>(every) * perFrame())), most_);
    };
    // The pictures from the key picture at or before `end` on, when one stretch holds them all.
    const auto wholeFromKey = [&](std::int64_t end, std::int64_t every) -> std::optional<std::int64_t> {
        const std::optional<std::int64_t> keyed = fromKey(end, every);
        return keyed && *keyed <= longestAt(every) ? keyed : std::nullopt;
    };
    // Frames are skipped evenly, more of them while drawing falls behind the pictures showing,
    // fewer again once drawing half as far apart would still leave room to spare.
    const double showsFor = static_cast<double>(shown.step) * perFrame();
    std::int64_t skipped = std::max<std::int64_t>(1, shown.step / stride_);
    if (perPicture > kKeepUp * showsFor)
        skipped = std::min(2 * skipped, kMostSkipped);
    else if (skipped > 1 && perPictureAt(skipped / 2 * stride_) < kRoomToSpare * showsFor / 2)
        skipped /= 2;
    const std::int64_t step = skipped * stride_;
    const double nextPerPicture = perPictureAt(step);
    // As many pictures as can be drawn before the playhead reaches them (through `shown` and what
    // waits after it), at least twice as many as `shown` holds up to a second's worth, as a
    // longer stretch decodes from its key picture less often.
    const double showing = std::max(0.0, static_cast<double>(playhead - shown.first) * perFrame()) + showsFor;
    const std::int64_t longest = longestAt(step);
    std::int64_t least = std::min(
        {longest, 2 * count, pictures(std::ceil(1.0 / (static_cast<double>(step) * perFrame())), most_)});
    const std::int64_t joining = shown.first - step;
    // The stretch before reaches its first picture as `shown` did, unless it can begin at its key
    // picture, where nothing is decoded before its first picture: a long reach to `shown` (the
    // first far from its key picture) would otherwise put it further back than it needs to be.
    const double fromKeyReach = std::min(firstPicture, nextPerPicture);
    const double reach = wholeFromKey(joining, step) ? fromKeyReach : firstPicture;
    const double fits = nextPerPicture > 0 ? (kKeepUp * showing - reach) / nextPerPicture + 1 : 1e9;
    // Where reaching the stretch before will outlast the pictures waiting, as reaching this one
    // did, the picture stands whatever its length: it is long enough that while it shows, one as
    // costly to reach can be drawn, so that the stand is not repeated stretch after stretch.
    // Only where drawing is well ahead of showing, else a longer stretch stands longer.
    const double gained = static_cast<double>(step) * perFrame() - nextPerPicture;
    if (reach > kKeepUp * showing && gained > static_cast<double>(step) * perFrame() / 2)
        least = std::max(least, pictures(std::ceil(reach / gained), longest));
    const std::int64_t next = std::clamp(pictures(fits, longest), least, longest);
    // Where the playhead will be once `drawing` pictures costing `each` are drawn.
    const auto reachedAfter = [&](std::int64_t drawing, double each) {
        return static_cast<double>(playhead) - (reach + static_cast<double>(drawing - 1) * each) / perFrame();
    };
    if (joining < 0) return std::nullopt;
    // Should drawing have fallen behind, it goes on from where the playhead would be, frame 0 at
    // the furthest.
    const double reached = reachedAfter(next, nextPerPicture);
    std::int64_t last = joining;
    if (reached < static_cast<double>(last)) last = static_cast<std::int64_t>(std::floor(std::max(reached, 0.0)));
    // From the key picture whenever the memory holds that many: a stretch from a key picture
    // decodes nothing it does not show, so that its pictures cost the least they can. Where
    // drawing them all would let the playhead pass the stretch that fits, every second frame
    // from the key picture is drawn instead, if that ends in time, or after a long reach where it
    // stands much shorter: frames drop evenly rather than the picture standing again.
    std::optional<std::int64_t> keyed = wholeFromKey(last, step);
    if (!keyed) return ending(last, next, step);
    // Where the playhead will be once `drawing` pictures from a key picture are drawn: such a
    // stretch reaches nothing before its first picture.
    const auto reachedFromKeyAfter = [&](std::int64_t drawing, double each) {
        const double firstOne = std::min(firstPicture, each);
        return static_cast<double>(playhead) - (firstOne + static_cast<double>(drawing - 1) * each) / perFrame();
    };
    if (last < joining) {
        // Drawing fell behind, and `last` is where the playhead will be after a reach like the
        // last one: from its key picture the stretch ends where the playhead meets it once it
        // alone is drawn, `moves` frames of the video passing while a frame of it is drawn.
        const std::int64_t begin = last - (*keyed - 1) * step;
        const double moves = nextPerPicture / perFrame() / static_cast<double>(step);
        const double meets =
            (static_cast<double>(playhead) - fromKeyReach / perFrame() + static_cast<double>(begin) * moves) /
            (1 + moves);
        const std::int64_t furthest = std::min(joining, begin + (longest - 1) * step);
        const double bounded = std::clamp(std::floor(meets), static_cast<double>(last), static_cast<double>(furthest));
        last = begin + (static_cast<std::int64_t>(bounded) - begin) / step * step;
        keyed = (last - begin) / step + 1;
    }
    const double passedBy = static_cast<double>(last) - reachedFromKeyAfter(*keyed, nextPerPicture);
    if (*keyed > next && passedBy > 0 && 2 * step <= kMostSkipped * stride_) {
        const std::optional<std::int64_t> sparse = wholeFromKey(last, 2 * step);
        const double sparseBy =
            sparse ? static_cast<double>(last) - reachedFromKeyAfter(*sparse, perPictureAt(2 * step)) : passedBy;
        const bool standsAgain = firstPicture > kLongStand && passedBy * perFrame() > kLongStand;
        if (sparse && (sparseBy <= 0 || (standsAgain && sparseBy <= passedBy / 2)))
            return ending(last, *sparse, 2 * step);
    }
    return ending(last, *keyed, step);
}

}  // namespace tarvi
