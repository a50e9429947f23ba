/*
 * Turns pointer positions over the track into one line position, which serves both the blade and
 * the skimmer, and drives the video player's skim from it.
 */
#include "app/Window/Timeline/TrackHover.h"

#include <algorithm>
#include <cmath>

#include "app/Editor/Editor.h"
#include "app/Editor/UiPort.h"
#include "app/Window/Timeline/TimelineGeometry.h"

namespace tarvi {

void TrackHover::moved(Editor& editor, double x, double scale, double length, bool gestureUnderWay) {
    if (!TimelineGeometry::usable(scale) || !std::isfinite(x) || !std::isfinite(length)) return;
    const bool blade = editor.tool() == Tool::blade;
    // With the line at 100 and the pointer at 140, the line goes to 105; another event at 140
    // takes it on to 109.375.
    if (blade && bladeX_ && editor.ui().modifiers().option) x = *bladeX_ + (x - *bladeX_) * slowBlade;
    // A negative length counts as 0, since clamp needs its upper bound to be no less than its
    // lower.
    double at = std::clamp(x, 0.0, scale * std::max(length, 0.0));
    // Alt held leaves the time unsnapped; the editor knows.
    if (blade) at = scale * editor.snapped(at / scale, scale);
    bladeX_ = at;
    const bool paused = editor.playback().rate() == 0 && editor.source().rate() == 0;
    // The line has already moved by now; only the skim is held back.
    if (!editor.skimming() || gestureUnderWay || !paused) return;
    if (editor.focus() != Viewer::video) editor.setFocus(Viewer::video);
    editor.playback().skim(at / scale);
}

void TrackHover::left(Editor& editor) {
    bladeX_.reset();
    editor.playback().endSkim();
}

bool TrackHover::showsBlade(const Editor& editor) const { return bladeX_ && editor.tool() == Tool::blade; }

bool TrackHover::showsSkimmer(const Editor& editor, bool gestureUnderWay) const {
    return bladeX_ && editor.skimming() && editor.tool() != Tool::blade && !gestureUnderWay;
}

bool TrackHover::showsLens(const Editor& editor) const {
    return bladeX_ && editor.tool() == Tool::blade && !editor.skimming();
}

}  // namespace tarvi
