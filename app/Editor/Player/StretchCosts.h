#pragma once

#include <cstdint>
#include <optional>

#include "app/Editor/Player/BackwardStretches.h"

namespace tarvi {

// What drawing a stretch of backward play takes, learnt from the still play sets out from and
// then from each stretch drawn: the frames its decoder reads from the key picture to the
// stretch's first picture, and each picture of the stretch from there on. A picture is drawn as
// well as decoded and costs about twice a frame read on the way, so that a stretch from its key
// picture, all pictures, takes far longer than as many frames read toward a later one: reckoned
// alike, the pictures before it would show at pace and then stand for the difference. Used by one
// thread.
class StretchCosts {
public:
    // A still `read` frames past its key picture took `seconds` in all. A still begins a new
    // place, perhaps a new video: what pictures cost is learnt again.
    void still(std::int64_t read, double seconds);
    // `stretch`, its first picture `read` frames past its key picture, was drawn as `drawn` says.
    void drew(const BackwardStretches::Stretch& stretch, std::int64_t read, BackwardStretches::Drawn drawn);
    // The seconds drawing `stretch`, its first picture `read` frames past its key picture, is
    // expected to take; none while nothing is learnt.
    std::optional<double> expected(const BackwardStretches::Stretch& stretch, std::int64_t read) const;

private:
    // A picture of a stretch of every `step` frames, which reads the frames between too.
    double pictureAt(std::int64_t step) const;

    // Seconds a frame read toward a stretch's first picture takes (that picture counted among them).
    double readEach_ = 0;
    // Seconds each picture after a stretch's first took in the last stretch of more than one,
    // whose pictures were every `pictureStep_` frames; none while not known.
    double pictureEach_ = 0;
    std::int64_t pictureStep_ = 1;
};

}  // namespace tarvi
