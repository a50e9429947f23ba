#pragma once

#include <cstdint>

namespace tarvi {

// Chooses the frames a forward run draws. Each next frame is the one that will be due when its
// drawing is done, judged by how far the playhead moved while the frames before it were drawn:
// a run that draws as fast as it shows takes every frame (or every `stride`), and one that cannot
// keep up drops frames evenly and hands on pictures that are on time, instead of drawing frames
// that are already late and showing nothing. Used by one drawing thread at a time.
class RunPacer {
public:
    // `frame`: seconds of the item per frame; `stride`: the fewest frames from one drawn to the
    // next.
    RunPacer(double frame, std::int64_t stride);

    // The frame to draw after frame `drawn`, with the playhead at `playhead` seconds now.
    std::int64_t next(std::int64_t drawn, double playhead) const;
    // The playhead moved this many seconds while a frame was drawn. The first frame of a run
    // also waits for its decoders to find their place, so it is not taken as a measure.
    void drew(double moved);

private:
    double frame_;
    std::int64_t stride_;
    bool measuring_ = false;
    // How far the playhead moves while a frame is drawn, smoothed over the last few.
    double lead_ = 0;
};

}  // namespace tarvi
