/*
 * Builds a very long video on top of the large project and shows it in a timeline view that paints
 * into an image, so that painting can be timed without a visible window. The video is added last,
 * and the pane opens it by that position. The constructor lays out and zooms the view before it
 * sizes the canvas, which paint() then draws on.
 */
#include "bench/support/TimelinePane.h"

#include <QPainter>

#include "bench/support/LargeProject.h"

namespace tarvi::bench {

Project timelineProject() {
    Project project = largeProject();
    Video video{.number = 99, .title = "Two thousand cuts"};
    Look look;
    for (int i = 0; i < TimelinePane::cutCount; ++i) {
        // Goes round the clips again when they run out; there must be at least one.
        const Clip& clip = project.clips[static_cast<std::size_t>(i) % project.clips.size()];
        // Lengths cycle through 2 to 6 s whatever the clip's own length: i = 7 gives 4 s.
        video.cuts.push_back(Cut{.source = clip.source, .start = clip.start, .end = clip.start + 2 + (i % 5)});
        // Good only until the next push_back, which may move the cuts.
        const Cut& cut = video.cuts.back();
        if (i % 10 == 0) look.shots.push_back(Shot{.source = cut.source, .at = cut.start + 0.5, .layout = Shot::Layout::content, .zoom = 1.3});
        // Cuts 0, 50, 100 get hearts and 25, 75, 125 a title, 40 of each over the 2,000 cuts.
        if (i % 25 == 0)
            look.overlays.push_back(Overlay{.playbook = i % 50 == 0 ? "stock.hearts" : "stock.generator.title",
                                            .version = 1, .source = cut.source, .at = cut.start, .length = 3});
        if (i % 20 == 0) look.sounds.push_back(SoundCue{.file = "media/whoosh.wav", .source = cut.source, .at = cut.start});
    }
    look.music.push_back(SoundCue{.file = "/music/song.m4a", .source = video.cuts[0].source, .at = video.cuts[0].start});
    video.look = std::move(look);
    project.videos.push_back(std::move(video));
    return project;
}

TimelinePane::TimelinePane() {
    bench.editor->setMissing({});
    bench.editor->setOpenVideo(bench.editor->project().videos.back().id);
    view = std::make_unique<TimelineView>(*bench.editor, bench.preferences);
    view->resize(1440 + 136, 300);
    // Laid out as on screen without a window of its own, whose tear-down at exit the
    // application object, made once per process, would outlive.
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->show();
    settle();
    bench.editor->setZoom(60);
    settle();
    // Takes the track's size as it is now; a later resize of the track does not reach the canvas.
    canvas = QImage(track().size(), QImage::Format_ARGB32_Premultiplied);
}

// The canvas is not cleared first, so each paint goes over the last.
void TimelinePane::paint() {
    QPainter painter(&canvas);
    track().render(&painter);
}

}  // namespace tarvi::bench
