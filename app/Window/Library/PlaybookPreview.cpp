/*
 * Draws a library item as it would look in the open video. scene() runs on the main thread, takes
 * what the frame needs out of the editor and places the item in that copy's look; render() then
 * works from the scene alone, so a worker can draw while the project goes on changing. render()
 * leaves the scaling to picture(), and a frame that fails with a standard exception ends as a null
 * image. The hash at the end has to stay in step with the equality of items.
 */
#include "app/Window/Library/PlaybookPreview.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <memory>


#include "app/Editor/Editor.h"
#include "app/Editor/Player/FrameImage.h"
#include "core/Playbooks/Playbooks.h"
#include "core/Render/CaptionCache.h"
#include "core/Render/Stills.h"
#include "core/Render/VideoTime.h"

namespace tarvi::PlaybookPreview {

namespace {

// Previews never draw wider than this, whatever width is asked for.
constexpr double kWidestPicture = 4096;

// The look with the item placed at the playhead's source place (when the video has one) and the
// overlays the preview keeps: none under a framing item, else only the last (the new one).
Look placed(const Item& item, const Video& video, double playhead) {
    Look look = video.look.value_or(Look{});
    // With no place at the playhead nothing is added, but the trimming of the overlays below still
    // applies.
    if (const auto where = VideoTime::locate(playhead, video.cuts)) {
        const Uuid source = video.cuts[where->cut].source;
        if (const Book* book = item.asBook(); !book) {
            Shot shot;
            shot.source = source;
            shot.at = where->at;
            shot.layout = std::get<Shot::Layout>(item.shown);
            look.shots.push_back(std::move(shot));
        } else if (item.isLayoutPlaybook()) {
            Shot shot;
            shot.source = source;
            shot.at = where->at;
            shot.layout = Shot::Layout::split;
            shot.playbook = book->id();
            shot.version = book->version();
            look.shots.push_back(std::move(shot));
        } else {
            Overlay overlay;
            overlay.playbook = book->id();
            overlay.version = book->version();
            overlay.source = source;
            overlay.at = where->at;
            overlay.length = book->playbook.naturalLength();
            look.overlays.push_back(std::move(overlay));
        }
    }
    // Runs after the new overlay is appended: of three overlays already there and one added, the
    // first three go.
    if (item.frames())
        look.overlays.clear();
    else if (look.overlays.size() > 1)
        look.overlays.erase(look.overlays.begin(), look.overlays.end() - 1);
    return look;
}

}  // namespace

bool Item::isLayoutPlaybook() const {
    const Book* book = asBook();
    return book && book->playbook.kind == "layout";
}

double Item::length() const {
    const Book* book = asBook();
    // frames() holds for every item without a book, so `book` is not null where it is used.
    return frames() ? 3.0 : book->playbook.naturalLength();
}

double Item::settled() const { return isLayoutPlaybook() ? asBook()->playbook.enterLength() : 0.0; }

QString Item::dragged() const {
    if (const Book* book = asBook()) return QStringLiteral("playbook:") + QString::fromStdString(book->id());
    const auto name = rawValue(std::get<Shot::Layout>(shown));
    return QStringLiteral("layout:") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

Scene scene(const Item& item, Editor& editor, double offset) {
    // Without an open video: an empty vertical one, numbered 0, without cuts.
    Scene made{
        .video = editor.video() ? *editor.video() : Video{},
        .project = editor.project(),
        .missing = editor.missing(),
        .package = editor.package(),
        .fonts = editor.captionFonts(),
    };
    // Read once, so that the item's place and the frame's time start from the same moment.
    const double playhead = editor.playback().time();
    made.video.look = placed(item, made.video, playhead);
    // Playhead 4, offset 3 and length 6 give min(7, 5.95) = 5.95. With the playhead at 5.98 the
    // limit becomes 5.98, so the cap does not pull the frame back before the playhead.
    made.time = std::min(playhead + offset, std::max(playhead, made.video.length() - 0.05));
    return made;
}

QImage picture(const graphics::Image& frame, double width) {
    const graphics::Rect extent = frame.extent();
    if (!std::isfinite(width) || extent.isEmpty() || extent.isInfinite()) return {};
    // A 1080 × 1920 frame asked for at width 120 is drawn 240 wide, at scale 0.222, and 427 high.
    const double wide = std::clamp(2 * width, 1.0, kWidestPicture);
    const double scale = wide / std::max(extent.width, 1.0);
    const graphics::Image scaled = frame.transformed(graphics::Affine::scale(scale, scale));
    const graphics::Rect shown = scaled.extent();
    // Starts at the scaled extent's own corner, which need not be 0, 0.
    const graphics::Rect region{shown.x, shown.y, std::round(wide),
                                std::clamp(std::round(shown.height), 1.0, kWidestPicture * 4)};
    return frameImage(std::make_shared<const graphics::PixelBuffer>(scaled.render(region)));
}

QImage render(const Scene& scene, double width) {
    if (!std::isfinite(scene.time)) return {};
    try {
        // Made anew for each call, so drawings running at the same time do not share it.
        CaptionCache captions;
        return picture(Stills::frame(scene.video, scene.project, scene.missing, scene.fonts, scene.package, scene.time,
                                     nullptr, captions),
                       width);
    } catch (const std::exception&) {
        // The card keeps what it showed; a frame that cannot be drawn says nothing.
        return {};
    }
}

}  // namespace tarvi::PlaybookPreview

// Hashing a playbook encodes it in full each time, so a lookup costs more than its size suggests.
std::size_t std::hash<tarvi::PlaybookPreview::Item>::operator()(const tarvi::PlaybookPreview::Item& item) const noexcept {
    std::size_t seed = item.shown.index();
    const auto mix = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    if (const tarvi::Book* book = item.asBook()) {
        // Equal playbooks encode to the same text, so the text stands for every field.
        const tarvi::Bytes text = tarvi::Playbooks::encoded(book->playbook);
        mix(std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(text.data()), text.size())));
        // Mixed in on its own so that no folder and an empty path do not feed the hash alike.
        mix(book->folder.has_value());
        if (book->folder) mix(std::hash<std::string>{}(book->folder->string()));
    } else {
        mix(static_cast<std::size_t>(std::get<tarvi::Shot::Layout>(item.shown)));
    }
    return seed;
}
