#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "app/Window/Timeline/BookCache.h"
#include "app/Window/Timeline/CaptionCueCache.h"
#include "app/Window/Timeline/CaptionRow.h"
#include "app/Window/Timeline/CutView.h"
#include "app/Window/Timeline/OverlayRow.h"
#include "app/Window/Timeline/ShotRow.h"
#include "app/Window/Timeline/SoundRow.h"
#include "core/Format/Project.h"

namespace tarvi {

class Editor;

// What the track draws of the open video, worked out whenever what it shows changes (the project,
// the open video, the missing sources, the shortest quiet stretch) and never while painting: the
// video's edits, a cut view per cut, the shot, caption, overlay, sound and music rows, and
// whether each of the optional rows has anything to show. A cut view is made again only when its cut or what its
// texts are read from changed, so that a change of the look during a drag costs little however
// many cuts the video has. Main thread only.
class TrackLayout {
public:
    explicit TrackLayout(Editor& editor);

    // Works everything out again for the editor's open video; false, leaving everything as it
    // was, when nothing that the track draws changed since the last time (a video renamed, a clip
    // of another source described).
    bool update(double quietLeast);

    bool hasVideo() const { return hasVideo_; }
    double length() const { return edits_.empty() ? 0 : edits_.back(); }
    // Every cut's video start, then the video's end.
    const std::vector<double>& edits() const { return edits_; }
    const std::vector<CutView>& cuts() const { return cuts_; }
    const ShotRow& shots() const { return shots_; }
    const CaptionRow& captions() const { return captions_; }
    const OverlayRow& layers() const { return layers_; }
    const OverlayRow& overlays() const { return overlays_; }
    const SoundRow& sounds() const { return sounds_; }
    const SoundRow& music() const { return music_; }
    // The layered overlay row's own height, and whether the other optional rows have content.
    double layersHeight() const { return layersHeight_; }
    bool hasOverlays() const { return hasOverlays_; }
    bool hasSounds() const { return hasSounds_; }
    bool hasMusic() const { return hasMusic_; }

    // The x range of a cut at a scale: from its start, at least 2 points wide.
    std::pair<double, double> span(std::size_t cut, double scale) const;
    // The cuts whose spans meet the x range from `from` to `to`, as [first, last).
    std::pair<std::size_t, std::size_t> cutsBetween(double from, double to, double scale) const;
    // The cut under an x; of overlapping narrow ones the later.
    std::optional<std::size_t> cutAt(double x, double scale) const;

    BookCache& books() { return books_; }

private:
    // The parts of the project and the editor that cut views read besides their cut.
    struct Read {
        std::vector<Clip> clips;
        std::vector<Source> sources;
        Transcripts transcripts;
        std::set<Uuid> missing;
        double quietLeast = 0;
    };

    // What the rows were last worked out from besides the reads: the open video (its title left
    // out, as the track does not draw it), and the caption style it is captioned with.
    struct Shown {
        bool hasVideo = false;
        Video video;
        CaptionStyle style;

        bool operator==(const Shown&) const = default;
    };

    void updateCuts(const Video& video, double quietLeast, bool sameReads);

    Editor& editor_;
    BookCache books_;
    bool hasVideo_ = false;
    std::vector<double> edits_;
    std::vector<CutView> cuts_;
    std::optional<Read> read_;
    std::optional<Shown> shown_;
    ShotRow shots_;
    CaptionCueCache captionCues_;
    CaptionRow captions_;
    OverlayRow layers_;
    OverlayRow overlays_;
    SoundRow sounds_;
    SoundRow music_;
    double layersHeight_ = 0;
    bool hasOverlays_ = false;
    bool hasSounds_ = false;
    bool hasMusic_ = false;
};

}  // namespace tarvi
