/*
 * Composites a placed playbook's layers into one frame. A video time becomes seconds into the
 * placement, and Timeline maps that onto the playbook's own clock and maps layer windows back. For
 * each layer that is on, element() makes the picture, then its own placement, keyframes and
 * motions are combined into one transform and one opacity before it is blended onto the canvas.
 * layerStart shares the same mapping, so the two agree on when a layer comes on.
 */
#include "core/Playbooks/Stage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Playbooks/StageContext.h"
#include "core/Playbooks/StageElement.h"
#include "core/Playbooks/StageMotion.h"
#include "core/Render/Renderer.h"

namespace tarvi::Stage {
namespace {

// Slack in seconds for window comparisons, so rounding in the time mapping does not drop a layer
// on its first or last frame.
constexpr double kEpsilon = 0.0001;

// How a placement maps onto the playbook's own timeline.
struct Timeline {
    double span = 0;     // the placement's length, video seconds
    double natural = 0;  // N
    double enter = 0;    // E
    double exit = 0;     // X
    bool scaled = false;
    double k = 1;  // playbook seconds run k times slower on the video

    // A length that is NaN or under 0.05 s becomes 0.05, which keeps span positive. A placement
    // shorter than the playbook is scaled even without stretch: 2 s for a 4 s playbook gives k =
    // 0.5.
    explicit Timeline(const PlacedOverlay& placed) {
        const Playbook& playbook = placed.book.playbook;
        const double length = placed.end - placed.start;
        span = std::isnan(length) ? 0.05 : std::max(length, 0.05);
        natural = playbook.naturalLength();
        enter = playbook.enterLength();
        exit = playbook.exitLength();
        scaled = placed.overlay.stretch.value_or(false) || span < natural;
        if (scaled) k = span / natural;
    }

    // The playbook time at `local` seconds into the placement.
    double playbookTime(double local) const {
        // Unscaled, the entrance and exit keep their speed and the extra length is a pause before
        // the exit. With N 4, E 1, X 1 and a span of 10, local 2 gives 2, local 6 waits at 3, and
        // local 9.5 gives 3.5.
        if (scaled) return local / k;
        if (local < enter) return local;
        if (local <= span - exit) return std::min(local, natural - exit);
        return natural - (span - local);
    }

    // A playbook time of a layer's window as seconds into the placement.
    double placed(double v) const {
        if (scaled) return k * v;
        // Times in the exit part are measured back from the placement's end, so with N 4, X 1 and
        // span 10 a window from 0 to 4 lasts from 0 to 10. Requiring v to be past the entrance
        // keeps early times anchored to the start.
        if (v > enter && v > natural - exit - kEpsilon) return span - (natural - v);
        return v;
    }
};

// The layer's own value of a number field, or the default when it is absent or does not resolve.
double own(const std::optional<PlaybookNum>& field, const PlaybookValues& values, double fallback) {
    if (!field) return fallback;
    const std::optional<double> v = field->value(values);
    return v && std::isfinite(*v) ? *v : fallback;
}

struct Placement {
    double x = 0.5, y = 0.5, scale = 1, rotation = 0, opacity = 1;
};

// Each keyed property replaces the layer's own value rather than adding to it; one for which
// interpolation gives nothing keeps that value.
Placement placementOf(const PlaybookLayer& layer, const PlaybookValues& values, double keyTime) {
    Placement p{own(layer.x, values, 0.5), own(layer.y, values, 0.5), own(layer.scale, values, 1),
                own(layer.rotation, values, 0), own(layer.opacity, values, 1)};
    if (layer.keys && !layer.keys->empty()) {
        const auto& keys = *layer.keys;
        if (auto v = interpolate(keys, &PlaybookKey::x, keyTime)) p.x = *v;
        if (auto v = interpolate(keys, &PlaybookKey::y, keyTime)) p.y = *v;
        if (auto v = interpolate(keys, &PlaybookKey::scale, keyTime)) p.scale = *v;
        if (auto v = interpolate(keys, &PlaybookKey::rotation, keyTime)) p.rotation = *v;
        if (auto v = interpolate(keys, &PlaybookKey::opacity, keyTime)) p.opacity = *v;
    }
    return p;
}

}  // namespace

double layerStart(const PlacedOverlay& placed, const PlaybookLayer& layer) {
    return Timeline(placed).placed(layer.from.value_or(0));
}

graphics::Image draw(const PlacedOverlay& placed, double time, const graphics::Image& below,
                     const std::optional<graphics::Image>& source, const Framing& framing, const StagePlan& plan,
                     const std::optional<graphics::Image>& canvasGiven) {
    const double W = plan.width, H = plan.height;
    const graphics::Rect frame{0, 0, W, H};
    graphics::Image canvas = canvasGiven ? *canvasGiven : below;
    const Playbook& playbook = placed.book.playbook;
    const Timeline timeline(placed);
    const double local = time - placed.start;
    const double pt = timeline.playbookTime(local);

    for (std::size_t i = 0; i < playbook.layers.size(); ++i) {
        const PlaybookLayer& layer = playbook.layers[i];
        // Sound layers have no picture, but they still count in i, so the indices of the layers
        // after them do not shift.
        if (layer.sound) continue;
        const double from = layer.from.value_or(0);
        const double to = std::min(layer.to.value_or(timeline.natural), timeline.natural);
        const double start = timeline.placed(from), end = timeline.placed(to);
        if (!(start - kEpsilon <= local && local < end + kEpsilon)) continue;

        // Held time and life are divided by k to be in playbook seconds: at k = 0.5, one video
        // second is two of them.
        const Context context{placed,     layer,  static_cast<int>(i), (local - start) / timeline.k,
                              (end - start) / timeline.k, below, source, framing, plan};
        const std::optional<Made> made = element(context);
        if (!made) continue;

        // Keyframes follow the playbook clock, which pauses in a long placement, while held time
        // runs on for clips and hold motions.
        const Placement own = placementOf(layer, placed.values, pt - from);
        Motion motion;
        if (layer.enter && timeline.enter > 0)
            motion = motion.combined(enter(*layer.enter, std::min((local - start) / (timeline.enter * timeline.k), 1.0), W, H));
        // The exit is an entrance played backwards: progress stays at 1 until the exit begins,
        // then falls to 0 at the layer's end. Half a second before the end of a 1 s exit it is
        // 0.5.
        if (layer.exit && timeline.exit > 0)
            motion = motion.combined(enter(*layer.exit, std::min((end - local) / (timeline.exit * timeline.k), 1.0), W, H));
        if (const auto word = value(layer.hold, placed)) motion = motion.combined(hold(*word, context.held, context.index));

        graphics::Image picture = made->image;
        if (motion.reveal < 1) {
            const graphics::Rect e = picture.extent();
            // Keeps the left share of the picture, so a reveal of 0.25 leaves the first 100 of 400
            // pixels; a negative one leaves no width.
            picture = picture.cropped({e.x, e.y, std::max(motion.reveal, 0.0) * e.width, e.height});
        }
        const double opacity = own.opacity * motion.opacity;
        if (!made->fixed) {
            const graphics::Rect e = picture.extent();
            const double s = own.scale * made->scale * motion.scale;
            const double radians = -(own.rotation + motion.rotation) * std::numbers::pi / 180;
            // The last step listed applies first: centre on the origin, scale, rotate, then move
            // into place, so scaling and turning happen about the picture's middle. Placements
            // count y from the top and the frame from the bottom, so y 0.25 at H 1920 lands at
            // 1440.
            const graphics::Affine map = graphics::Affine::translation(own.x * W + motion.dx, H - (own.y * H + motion.dy))
                                             .after(graphics::Affine::rotation(radians))
                                             .after(graphics::Affine::scale(s, s))
                                             .after(graphics::Affine::translation(-e.midX(), -e.midY()));
            picture = picture.transformed(map);
        }
        // Fading applies to fixed pictures too; nearly full opacity skips the extra step.
        if (opacity < 0.999) picture = Renderer::fade(picture, opacity);
        canvas = blend(picture, canvas, layer.blend);
    }
    return canvas.cropped(frame);
}

}  // namespace tarvi::Stage
