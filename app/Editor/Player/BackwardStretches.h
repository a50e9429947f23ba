#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarvi {

// Plans backward play a stretch at a time. Pictures decode only forward from a key picture, so
// going back the frames of a stretch are drawn forward into memory and shown from its end; the
// stretch before those drawn is drawn on the worker as soon as the pictures not yet shown leave
// it room in the budget, so that short stretches (a stretch that must decode a long way from its
// key picture, the last of a group of 250 pictures) have the time of several to be drawn in. A
// stretch holds at most half the budget, and the pictures held, shown or not, stay within it:
// with the pictures drawn at the viewer's size, a 540 × 960 viewer holds up to 192 pictures in
// 384 MB. Each stretch is as long as drawing can finish before the playhead reaches it, so that
// the pictures keep coming; it begins at a key picture where it can, so that nothing before it is
// decoded, and is otherwise longer the further back its key picture lies. When drawing cannot
// keep up with every frame, every second (fourth, …) frame is drawn, so that frames are dropped
// evenly rather than the picture standing still. Used by one drawing thread at a time.
class BackwardStretches {
public:
    // Frames `first`, `first + step`, … up to `last`, drawn forward and shown from `last` back.
    struct Stretch {
        std::int64_t first = 0;
        std::int64_t last = 0;
        std::int64_t step = 1;
        std::int64_t count() const { return (last - first) / step + 1; }
        bool operator==(const Stretch&) const = default;
    };
    // How long a stretch took to draw: `firstPicture` seconds to its first picture (the decoding
    // from the key picture before it), `seconds` in all.
    struct Drawn {
        double firstPicture = 0;
        double seconds = 0;
    };

    // Bytes of drawn pictures backward play holds at once.
    static constexpr std::size_t kBudget = 384u << 20;
    // The longest a stretch covers, in seconds of the video.
    static constexpr double kLongest = 3;
    // The most frames from one drawn to the next when drawing falls behind, in strides.
    static constexpr std::int64_t kMostSkipped = 8;

    // `frame`: seconds of the video per frame; `speed`: how many times faster than the video
    // plays backward; `stride`: the fewest frames from one drawn to the next (fast rates draw
    // about as many a second as the video has); `pictureBytes`: the bytes of one drawn picture;
    // `keys`: the frames at which key pictures show, rising (none when not known).
    BackwardStretches(double frame, double speed, std::int64_t stride, std::size_t pictureBytes,
                      std::vector<std::int64_t> keys = {}, std::size_t budget = kBudget);

    // What shows while the first stretch is drawn, and what it costs: from rest, where nothing
    // drawn shows (cold) or where the pictures just before the one showing are kept decoded (a
    // still's); after a turn, the pictures shown going forward.
    enum class Start { cold, kept, turned };
    // The first stretch, ending at frame `last`. From rest it reaches no further back than the
    // key picture of `last`'s group, whose group before would have to be decoded whole for the
    // first picture: cold a tenth of a second, so that the first picture comes as soon as its
    // group decodes; kept the moment before the still, which decodes nothing. After a turn a
    // second, drawn while the pictures shown going forward show again.
    Stretch first(std::int64_t last, Start start) const;
    // What the pictures a still's decoder kept tell of the frames before them: the seconds one
    // of them took to draw, and the seconds a frame took the still's decoder to reach from its
    // key picture.
    struct KeptCosts {
        double drawEach = 0;
        double reachEach = 0;
    };
    // The stretch ending at `last` after the pictures a still's decoder kept sparsely before
    // frame `still`, what drawing and decoding a run costs not known yet. A decoder must reach
    // `last` from the key picture the still's decoder set out from: the frames from that key
    // picture to `last` (as many as a stretch holds), so that the pictures it passes on the way
    // show too, rather than be reached again for the stretch before. Every frame where drawing
    // them alone takes at most half the `seconds` left before the playhead reaches `last`
    // (decoding them costs about as much again); else every second frame where reaching `last`
    // takes a good share of those seconds, as reaching it again for each stretch before would
    // stand. Otherwise the first stretch from cold, as where no key picture is known: also where
    // the kept pictures reach back to that key picture, so that `last` ends the group before, far
    // from its own.
    Stretch afterKeptSparsely(std::int64_t still, std::int64_t last, KeptCosts costs, double seconds) const;
    // The stretch before `shown`, to be drawn before the playhead, now at frame `playhead`, reaches
    // it: `drawn` says how long `shown` took to draw. Where drawing falls behind, it goes on from
    // where the playhead will be: once, where every frame is drawn in time but for a long reach;
    // where frames are dropped already, the player holds the playhead near the picture showing
    // (PlayheadLead) rather than let it run on, and the stretch reaches up to where the playhead
    // waits, its pictures spread further apart for the same cost, so that frames are dropped
    // evenly rather than leapt over at once, unless a reach of seconds left more frames behind
    // than that makes up. None once frame 0 is drawn.
    std::optional<Stretch> before(const Stretch& shown, Drawn drawn, std::int64_t playhead) const;
    // The most pictures one stretch holds.
    std::int64_t most() const { return most_; }
    // The most pictures held at once, drawn and not yet shown or being drawn.
    std::int64_t held() const { return 2 * most_; }

    // Seconds of play a frame of the video takes going back.
    double perFrame() const { return frame_ / speed_; }

private:
    Stretch ending(std::int64_t last, std::int64_t count, std::int64_t step) const;
    // The stretch before `shown` as though the playhead ran on from frame `playhead` while it is
    // drawn, however far: the pictures that can be drawn in time, and where they lie.
    std::optional<Stretch> beforeRunningOn(const Stretch& shown, Drawn drawn, std::int64_t playhead) const;
    // `stretch` reaching up to frame `end` where it ends before it, costing no more to draw: its
    // pictures further apart as need be. None where even the widest step would cost more.
    std::optional<Stretch> spreadUpTo(const Stretch& stretch, std::int64_t end) const;
    // The pictures from the key picture at or before frame `last` on, when one is known.
    std::optional<std::int64_t> fromKey(std::int64_t last, std::int64_t step) const;

    double frame_;
    double speed_;
    std::int64_t stride_;
    std::int64_t most_;
    // The whole frames of the video the playhead runs ahead of the picture showing at most.
    std::int64_t lead_;
    std::vector<std::int64_t> keys_;
};

}  // namespace tarvi
