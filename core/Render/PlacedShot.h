#pragma once

#include <vector>

#include "core/Format/Cut.h"
#include "core/Format/Shot.h"

namespace tarvi {

// A look's shot laid out on video time: it holds from `start` until the next shot takes over, the
// last one until the video's end. Never stored.
struct PlacedShot {
    double start = 0;
    double end = 0;
    Shot shot;
    // True only for the shot place() supplies where the look sets none at the video's start. It is
    // no part of the look, and its id is new on every call: this flag is what recognises it.
    bool implicit = false;

    // The look's shots (in the look's order) laid out on the cuts, in video-time order. A shot is
    // placed once for every cut that plays its source time and not at all when none does; of shots
    // landing on the same moment only the last is kept. No cuts: nothing.
    static std::vector<PlacedShot> place(const std::vector<Shot>& shots, const std::vector<Cut>& cuts);

    // The zoom factor at video time t, following the shot's move.
    double zoom(double t) const;
    // The shot with the focus it has at video time t, following the shot's move.
    Shot moved(double t) const;

    bool operator==(const PlacedShot&) const = default;

private:
    // How far the move has got at t: 0 … 1 over the shot's span, eased by the shot's curve.
    double progress(double t) const;
    // The across focus of a shake: a jitter redrawn 24 times a second that dies away over 0.8 s.
    double shaken(double t) const;
};

}  // namespace tarvi
