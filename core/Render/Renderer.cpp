/*
 * Builds a frame from the bottom up, each step taking the picture so far and returning a new one.
 * render() finds the shot and framing at t, shotPicture() chooses between a generated piece, a
 * layout playbook and the built-in panels, and withOverlay() adds the overlays on either side of
 * the caption. Panels and placements measure y down from the top while pictures measure it up from
 * the bottom, so draw() and withOverlay() flip it on the way.
 */
#include "core/Render/Renderer.h"

#include <algorithm>
#include <numbers>

#include "core/Editing/Lanes.h"
#include "core/Render/SplitMix64.h"
#include "platform/graphics/Generators.h"

namespace tarvi::Renderer {
namespace {

using graphics::Affine;
using graphics::Image;
using graphics::Rect;

// An entrance transition plays over the first this many seconds of a shot.
constexpr double kTransitionLength = 0.3;
// A layout playbook is placed for at least this long.
constexpr double kShortestLayout = 0.1;
// A moved overlay's progress never divides by a span shorter than this.
constexpr double kShortestMoveSpan = 0.01;

// The vertical shake of a "shake" shot: new jitter 24 times a second, up to 20 pixels either way,
// dying away over 0.8 s.
constexpr double kShakeSteps = 24;
constexpr double kShakeDecay = 0.8;
// The whole swing in pixels: 0.5 is taken off the jitter to centre it, which leaves half of this
// each way.
constexpr double kShakeReach = 40;
// Fixed, so that the same moment of a shot shakes the same each time it is drawn.
constexpr std::uint64_t kShakeSeed = 2639013;

Rect frameRect(const Plan& plan) { return {0, 0, plan.frame.width, plan.frame.height}; }

// Pixels the crop window moves down the picture at t, 0 for shots that do not shake.
double shakeOffset(const PlacedShot& placed, double t) {
    if (placed.shot.move != "shake") return 0;
    const double k = t - placed.start;
    // Halfway through, at 0.4 s, the reach is down to 10 pixels. Without the floor of 0 the factor
    // would turn negative after 0.8 s and the shake would grow again.
    return std::max(0.0, 1 - k / kShakeDecay) * (SplitMix64::jitter(k * kShakeSteps, kShakeSeed) - 0.5) * kShakeReach;
}

// The source picture through the built-in framing of the shot at t.
Image panelled(const Image& image, const PlacedShot& placed, double t, const Framing& framing, const Plan& plan) {
    // Taken once for the whole picture, so that all panels of a shot shake together.
    const double offset = shakeOffset(placed, t);
    const Rect extent = image.extent();
    Image drawn;
    for (Panel panel : Crop::panels(placed.moved(t), placed.zoom(t), framing, {extent.width, extent.height}, plan.frame)) {
        panel.source.y += offset;
        // Each panel goes over the ones drawn before it.
        drawn = draw(image, panel, plan.frame.height).composited(drawn);
    }
    return drawn;
}

// The placement a layout playbook is drawn as for the shot at t.
PlacedOverlay layoutPlacement(const PlacedShot& placed, const Book& book, double t, const Framing& framing) {
    // A shot from 4 to 4.04 is placed until 4.1, but its overlay keeps the true length of 0.04.
    PlacedOverlay layout(placed.start, std::max(placed.end, placed.start + kShortestLayout),
                         Overlay{.playbook = *placed.shot.playbook,
                                 .version = book.version(),
                                 .source = placed.shot.source,
                                 .at = 0,
                                 .length = placed.end - placed.start},
                         book, Plan::values(placed.shot, book, framing));
    // Zoom and focus follow the shot's move and hold for this t only, so the placement is made
    // anew for each frame.
    layout.zoom = placed.zoom(t);
    layout.focus = placed.moved(t).focus;
    return layout;
}

// The shot's own picture at t over the black base.
Image shotPicture(const std::optional<Image>& image, const PlacedShot& placed, double t, const Framing& framing,
                  const Plan& plan, const Image& base, const PlaybookPainter& painter) {
    // Asked before the picture is checked, since a generated piece is drawn without a source
    // picture and with default framing.
    if (const PlacedOverlay* generated = plan.generatedAt(t))
        return painter.draw(*generated, t, base, std::nullopt, Framing(), plan, std::nullopt);
    if (!image) return base;
    // Layout playbooks apply only to frames taller than wide. In square and horizontal frames, or
    // when the plan has no book for the id, the shot falls through to the panels.
    const bool tall = plan.frame.width < plan.frame.height;
    if (placed.shot.playbook && tall) {
        const auto layout = plan.layouts.find(*placed.shot.playbook);
        if (layout != plan.layouts.end())
            return painter.draw(layoutPlacement(placed, layout->second, t, framing), t, base, image, framing, plan,
                                std::nullopt);
    }
    return panelled(*image, placed, t, framing, plan).composited(base);
}

// One overlay over the frame so far: drawn in place, or alone and then moved by its placement.
Image withOverlay(const PlacedOverlay& overlay, double t, const Image& frame, const std::optional<Image>& image,
                  const Framing& framing, const Plan& plan, const PlaybookPainter& painter) {
    if (!overlay.overlay.move) return painter.draw(overlay, t, frame, image, framing, plan, std::nullopt);
    // An overlay from 2 to 6 is at 0.25 when t = 3.
    const double p = (t - overlay.start) / std::max(overlay.end - overlay.start, kShortestMoveSpan);
    const Placement placement = overlay.overlay.move->placement(p);
    // The empty canvas keeps the layer apart from the frame. Drawn onto the frame, the move below
    // would carry the whole picture along with it.
    const Image layer = painter.draw(overlay, t, frame, image, framing, plan, Image());
    const double w = plan.frame.width, h = plan.frame.height;
    const double scale = placement.scale.value_or(1);
    const double turn = -(placement.rotation.value_or(0) * std::numbers::pi / 180);
    // Read from the last step to the first: the frame's centre goes to the origin, is scaled and
    // turned there, then set in its place. On a 1080 by 1920 frame, x 0.5 and y 0.25 put it at
    // (540, 1440), a quarter of the way down.
    const Affine map = Affine::translation(w * placement.x.value_or(0.5), h - h * placement.y.value_or(0.5))
                           .after(Affine::rotation(turn))
                           .after(Affine::scale(scale, scale))
                           .after(Affine::translation(-w / 2, -h / 2));
    return layer.transformed(map).composited(frame).cropped(frameRect(plan));
}

}  // namespace

Image fade(const Image& image, double opacity) { return image.faded(opacity); }

Image draw(const Image& image, const Panel& panel, double frameHeight) {
    const Rect e = image.extent();
    const Rect& s = panel.source;
    const Rect& f = panel.frame;
    // In a picture 1000 high with its extent at 0, a source part at y 100 and 300 high ends at 400
    // from the top, so it begins at 600 from the bottom.
    const Rect from{e.x + s.x, e.y + e.height - s.maxY(), s.width, s.height};
    const Rect to{f.x, frameHeight - f.maxY(), f.width, f.height};
    // The floor of 1 keeps an empty source part from dividing by zero.
    const Affine map = Affine::translation(to.x, to.y)
                           .after(Affine::scale(to.width / std::max(from.width, 1.0), to.height / std::max(from.height, 1.0)))
                           .after(Affine::translation(-from.x, -from.y));
    // Clamping repeats the edge pixels without end, so the crop to the panel's place has to come
    // last.
    return image.clampedToExtent().transformed(map).cropped(to);
}

std::vector<const PlacedOverlay*> overlayOrder(const Plan& plan, double t) {
    std::vector<const PlacedOverlay*> generators, others;
    for (const PlacedOverlay& overlay : plan.overlays)
        (overlay.book.playbook.kind == "generator" ? generators : others).push_back(&overlay);
    // Lanes are assigned over all generator overlays, not just those alive at t, so the stacking
    // does not change as others come and go.
    std::vector<TimeRange> spans;
    spans.reserve(generators.size());
    for (const PlacedOverlay* overlay : generators) spans.push_back({overlay->start, overlay->end});
    const std::vector<std::size_t> lanes = Lanes::assign(spans);
    std::vector<std::size_t> byLane(generators.size());
    for (std::size_t i = 0; i < byLane.size(); ++i) byLane[i] = i;
    // Indices are sorted rather than overlays, and stably: lanes 1, 0, 1 give the order 1, 0, 2.
    // The pointers returned lead into the plan and last only as long as it does.
    std::stable_sort(byLane.begin(), byLane.end(), [&](std::size_t a, std::size_t b) { return lanes[a] < lanes[b]; });

    std::vector<const PlacedOverlay*> order;
    const auto alive = [t](const PlacedOverlay* overlay) { return overlay->start <= t && t < overlay->end; };
    for (std::size_t i : byLane)
        if (alive(generators[i])) order.push_back(generators[i]);
    for (const PlacedOverlay* overlay : others)
        if (alive(overlay)) order.push_back(overlay);
    return order;
}

Image render(const std::optional<Image>& image, const std::optional<Uuid>& source, const Plan& plan, double t,
             CaptionCache& captions, const PlaybookPainter& painter) {
    const Rect frameBox = frameRect(plan);
    const Image base = graphics::constantColour({0, 0, 0, 1}).cropped(frameBox);
    const PlacedShot* placed = plan.shot(t);
    if (!placed) return base;

    Framing framing;
    if (source)
        if (const auto found = plan.framings.find(*source); found != plan.framings.end()) framing = found->second;

    Image frame = shotPicture(image, *placed, t, framing, plan, base, painter);
    const double sinceStart = t - placed->start;
    // Applied before overlays and caption are added, so these stay still while the shot's picture
    // enters. An implicit shot has no entrance.
    if (placed->shot.transition && !placed->implicit && sinceStart < kTransitionLength)
        frame = transitionIn(*placed->shot.transition, frame, sinceStart / kTransitionLength, plan.frame);

    const std::vector<const PlacedOverlay*> order = overlayOrder(plan, t);
    const auto covers = [](const PlacedOverlay* overlay) { return overlay->book.playbook.cover == true; };
    // The frame handed on already holds all overlays below, so the order decides what each one is
    // drawn over.
    for (const PlacedOverlay* overlay : order)
        if (!covers(overlay)) frame = withOverlay(*overlay, t, frame, image, framing, plan, painter);
    if (const CaptionCue* cue = plan.cue(t))
        if (auto layer = caption(*cue, t, placed->shot, source, plan, captions)) frame = layer->composited(frame);
    for (const PlacedOverlay* overlay : order)
        if (covers(overlay)) frame = withOverlay(*overlay, t, frame, image, framing, plan, painter);
    // The caption layer comes uncropped and may reach past the frame, so the result is cut once
    // more.
    return frame.cropped(frameBox);
}

}  // namespace tarvi::Renderer
