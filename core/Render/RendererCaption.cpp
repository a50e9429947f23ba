#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/Playbooks/StageMotion.h"
#include "core/Render/CaptionText.h"
#include "core/Render/Renderer.h"

namespace tarvi::Renderer {
namespace {

using graphics::Affine;
using graphics::Image;
// A caption moves by the playbook layers' entrance curves, but takes their dy upward (it is
// subtracted from the caption's distance from the top): a "slide-up" caption comes down from
// above into its place, where a layer rises from below. Their reveal is not a caption's: a
// "wipe" shows the caption at once.
using Stage::Motion;

// A cue never counts as shorter than this for its progress and its reveal.
constexpr double kShortestCue = 0.01;
// The exit plays over a cue's last this many seconds.
constexpr double kExitLength = 0.15;
// Captions are laid out for a 1080-pixel frame side and scaled to others.
constexpr double kDesignSide = 1080;
// The widest a caption runs, as a share of the frame width.
constexpr double kWidthShare = 0.86;
// "rise" and "sink" travel this many scaled pixels.
constexpr double kRiseTravel = 60;
// A caption without a place of its own sits this share of the height from the top.
constexpr double kDefaultY = 0.3;
// The entrances a caption shares with playbook layers run over this many seconds.
constexpr double kMotionLength = 0.22;

double unitClamped(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }
double easedOut(double a) { return 1 - (1 - a) * (1 - a); }

// How many words show at e seconds into a cue of d seconds, one more each d / n seconds; none
// (all of them) unless the entrance reveals words of a text with two or more.
std::optional<std::int64_t> revealed(const std::string& entrance, const CaptionCue& cue, double e, double d) {
    if (entrance != "words") return std::nullopt;
    const auto count = static_cast<std::int64_t>(CaptionText::words(cue.text).size());
    if (count < 2) return std::nullopt;
    const double shown = std::floor(unitClamped(e / d) * static_cast<double>(count));
    return std::min(static_cast<std::int64_t>(shown) + 1, count);
}

// The entrance of the cue e seconds after its start.
Motion entered(const std::string& entrance, const CaptionCue& cue, double e, double s, graphics::Size frame) {
    Motion m;
    if ((entrance == "pop" || entrance == "words") && cue.big) {
        m.scale = 0.6 + 0.4 * easedOut(unitClamped(e / 0.16));
    } else if (entrance == "pop") {
        m.scale = 0.86 + 0.14 * easedOut(unitClamped(e / 0.12));
    } else if (entrance == "words") {
        m.scale = 0.94 + 0.06 * easedOut(unitClamped(e / 0.12));
    } else if (entrance == "fade") {
        m.opacity = easedOut(unitClamped(e / 0.15));
    } else if (entrance == "rise") {
        const double a = easedOut(unitClamped(e / 0.2));
        m.opacity = a;
        m.dy = kRiseTravel * s * (1 - a);
    } else if (entrance != "none") {
        m = Stage::enter(entrance, std::min(e / kMotionLength, 1.0), frame.width, frame.height);
    }
    return m;
}

// The exit laid onto the entrance in the cue's last 0.15 s.
void exited(Motion& m, const std::string& exit, const CaptionCue& cue, double t, double s, graphics::Size frame) {
    const double left = cue.end - t;
    if (exit == "none" || !(left < kExitLength)) return;
    const double q = std::max(left / kExitLength, 0.0);
    if (exit == "fade") {
        m.opacity *= q;
    } else if (exit == "pop") {
        m.scale *= std::max(q, 0.001);
    } else if (exit == "sink") {
        m.dy -= kRiseTravel * s * (1 - q);
        m.opacity *= q;
    } else {
        const Motion back = Stage::enter(exit, q, frame.width, frame.height);
        m.dx += back.dx;
        m.dy += back.dy;
        m.opacity *= back.opacity;
    }
}

// The caption centre's share of the frame height from the top, when nothing placed it by hand.
double restingY(const Shot& shot, const std::optional<Uuid>& source, const Plan& plan) {
    const bool seam = plan.frame.width < plan.frame.height && plan.style.seam != false;
    Framing framing;
    if (source)
        if (const auto found = plan.framings.find(*source); found != plan.framings.end()) framing = found->second;
    const Book* layout = nullptr;
    if (shot.playbook)
        if (const auto found = plan.layouts.find(*shot.playbook); found != plan.layouts.end()) layout = &found->second;
    if (seam && layout) {
        if (layout->playbook.captions)
            if (const auto y = layout->playbook.captions->value(Plan::values(shot, *layout, framing))) return *y;
    } else if (seam && shot.layout == Shot::Layout::split) {
        return shot.split.value_or(framing.split);
    }
    return plan.style.y.value_or(kDefaultY);
}

}  // namespace

std::optional<Image> caption(const CaptionCue& cue, double t, const Shot& shot, const std::optional<Uuid>& source,
                             const Plan& plan, CaptionCache& captions) {
    const std::string entrance = cue.move && cue.move->enter ? *cue.move->enter : plan.style.motion.value_or("pop");
    const std::string exit = cue.move && cue.move->exit ? *cue.move->exit : plan.style.exit.value_or("none");
    const double w = plan.frame.width, h = plan.frame.height;
    const double d = std::max(cue.end - cue.start, kShortestCue);
    const double e = t - cue.start;
    const double s = std::min(w, h) / kDesignSide;

    const auto picture = captions.picture({.text = cue.text,
                                           .style = plan.style,
                                           .fonts = plan.fonts,
                                           .big = cue.big,
                                           .reveal = revealed(entrance, cue, e, d),
                                           .stress = cue.stress,
                                           .scale = s,
                                           .width = kWidthShare * w});
    if (!picture) return std::nullopt;

    Motion m = entered(entrance, cue, e, s, plan.frame);
    exited(m, exit, cue, t, s, plan.frame);

    Placement placement;
    if (cue.move) placement = cue.move->placement(e / d);
    const double y = placement.y ? *placement.y : restingY(shot, source, plan);
    const double cx = w * placement.x.value_or(0.5) + m.dx;
    const double cy = h * y - m.dy;
    const double scale = m.scale * placement.scale.value_or(1);
    const double turn = -((m.rotation + placement.rotation.value_or(0)) * std::numbers::pi / 180);

    const graphics::Rect extent = picture->extent();
    const Affine map = Affine::translation(cx, h - cy)
                           .after(Affine::rotation(turn))
                           .after(Affine::scale(scale, scale))
                           .after(Affine::translation(-extent.midX(), -extent.midY()));
    const Image placed = picture->transformed(map);
    return m.opacity < 1 ? fade(placed, m.opacity) : placed;
}

}  // namespace tarvi::Renderer
