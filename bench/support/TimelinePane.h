#pragma once

#include <memory>

#include <QImage>

#include "app/Window/Timeline/TimelineTrack.h"
#include "app/Window/Timeline/TimelineView.h"
#include "bench/support/BenchEditor.h"

namespace tarvi::bench {

// The large project with a video of 2,000 cuts added (a look of shots, playbook overlays, sounds
// and a song over it).
Project timelineProject();

// An editor on that project with its 2,000-cut video open in a timeline pane 1,440 × 300, zoomed
// in so that about 60 cuts show. The footage counts as present, so cuts draw their names, still
// bands, waveform backgrounds and quiet stretches; stills and loudness cannot be made from the
// absent files.
struct TimelinePane {
    static constexpr int cutCount = 2000;

    BenchEditor bench{timelineProject()};
    std::unique_ptr<TimelineView> view;
    QImage canvas;

    TimelinePane();
    TimelineTrack& track() { return view->track(); }
    // Paints the whole visible track into the canvas.
    void paint();
};

}  // namespace tarvi::bench
