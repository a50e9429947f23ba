/*
 * Scatters small pictures over the frame and returns them as one image. Each particle's size,
 * birth delay, path, turn and fade come from its number, the seed and the layer's held time, with
 * no state carried from frame to frame, so frames can be drawn in any order. The text is either
 * the word for paper confetti or a list of glyphs, and the drift word picks the path formula.
 * Positions are worked out with y downward and flipped only when the picture is placed.
 */
#include "core/Playbooks/StageParticles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <vector>

#include "core/Playbooks/PlaybookMedia.h"
#include "core/Render/Colour.h"
#include "core/Render/Renderer.h"
#include "core/Render/SplitMix64.h"
#include "platform/graphics/Generators.h"

namespace tarvi::Stage {
namespace {

using graphics::Image;

constexpr std::array<std::string_view, 7> kConfettiColours{"FF3B30", "FFCC00", "34C759", "0A84FF",
                                                           "FF2D92", "AF52DE", "FFFFFF"};
constexpr double kGlyphPoints = 160;
constexpr std::int64_t kMostParticles = 200;
constexpr std::int64_t kDefaultParticles = 12;
constexpr std::uint64_t kDefaultSeedBase = 55433;  // a seed of 7

// Splits at commas, trims spaces and tabs and drops empty pieces, so "a, ,b" gives two glyphs.
std::vector<std::string> glyphsOf(std::string_view text) {
    std::vector<std::string> glyphs;
    std::size_t at = 0;
    // An empty text or one ending in a comma still gets a last pass with an empty piece; moving
    // past the comma then ends the loop.
    while (at <= text.size()) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        std::string_view piece = text.substr(at, comma - at);
        const std::size_t first = piece.find_first_not_of(" \t");
        if (first != std::string_view::npos) {
            piece = piece.substr(first, piece.find_last_not_of(" \t") + 1 - first);
            glyphs.emplace_back(piece);
        }
        at = comma + 1;
    }
    return glyphs;
}

// The random number of particle i for one purpose (stream k), from the seed base.
class Randoms {
public:
    explicit Randoms(std::uint64_t base) : base_(base) {}
    double operator()(std::int64_t i, int k) const {
        // The state depends only on base, i and k, so raising the count adds particles without
        // moving the earlier ones. Changing a stream number changes the look of existing
        // playbooks.
        const std::uint64_t state = base_ + static_cast<std::uint64_t>(i) * 104729u + static_cast<std::uint64_t>(k) * 1299709u;
        return SplitMix64::unit(SplitMix64::firstDraw(state));
    }

private:
    std::uint64_t base_;
};

struct Spot {
    double x = 0, y = 0, rotation = 0, opacity = 1;
};

// A share that is absent, gives no value or is not finite falls back to the middle of the frame.
double resolvedShare(const std::optional<PlaybookNum>& field, const PlaybookValues& values) {
    if (!field) return 0.5;
    const auto v = field->value(values);
    return v && std::isfinite(*v) ? *v : 0.5;
}

}  // namespace

std::int64_t particleCount(const PlaybookLayer& layer) {
    return layer.count ? std::clamp<std::int64_t>(*layer.count, 1, kMostParticles) : kDefaultParticles;
}

Image particles(const std::string& text, const Context& context, double w) {
    const PlaybookLayer& layer = context.layer;
    const double W = context.plan.width, H = context.plan.height;
    const std::int64_t n = particleCount(layer);
    const std::uint64_t base = layer.seed ? static_cast<std::uint64_t>(*layer.seed) * 7919u : kDefaultSeedBase;
    const Randoms r(base);
    const bool confetti = text == "confetti";
    const std::vector<std::string> glyphs = confetti ? std::vector<std::string>{} : glyphsOf(text);
    if (!confetti && glyphs.empty()) return {};
    const std::string drift = layer.drift.value_or("rise");
    const double ox = W * resolvedShare(layer.x, context.placed.values);
    const double oy = H * resolvedShare(layer.y, context.placed.values);
    // Births are spread over 40% of the layer's life, at most 1.2 seconds: a life of 2.5 gives 1
    // second.
    const double delayReach = std::min(0.4 * context.life, 1.2);

    Image swarm;
    for (std::int64_t i = 0; i < n; ++i) {
        // Sizes run from 0.6 to 1.4 times w, so w = 100 gives 60 to 140.
        const double s = w * (0.6 + 0.8 * r(i, 7));
        Image picture;
        if (confetti) {
            // The cap keeps the index inside the palette even if the draw reached 1.
            const auto pick = std::min<std::size_t>(static_cast<std::size_t>(7 * r(i, 8)), kConfettiColours.size() - 1);
            const auto colour = Colour::hex(kConfettiColours[pick]).value_or(Colour::white());
            picture = graphics::constantColour(colour).cropped({0, 0, s, s / 2});
        } else {
            const auto glyph = PlaybookMedia::shared().glyph(glyphs[static_cast<std::size_t>(i) % glyphs.size()], kGlyphPoints);
            // A glyph without a picture skips this particle only; the others keep their numbers
            // and places.
            if (!glyph) continue;
            picture = *glyph;
        }
        // The particle's own age; below zero it is not born yet.
        const double t = context.held - r(i, 3) * delayReach;
        if (t < 0) continue;

        Spot spot;
        if (drift == "fall") {
            spot.x = W * r(i, 1) + 40 * std::sin((2 + 2 * r(i, 4)) * t + 6 * r(i, 5));
            // Starts one size above the top edge and falls 0.25 to 0.55 of the height per second.
            spot.y = (0.25 + 0.3 * r(i, 2)) * H * t - s;
            spot.rotation = (200 + 300 * r(i, 6)) * t * (r(i, 9) < 0.5 ? -1 : 1);
        } else if (drift == "burst") {
            const double a = 2 * std::numbers::pi * r(i, 1);
            const double v = H * (0.35 + 0.65 * r(i, 2));
            spot.x = ox + std::cos(a) * v * t;
            // The squared term pulls the particle back down after its throw.
            spot.y = oy - std::sin(a) * v * t + 0.65 * H * t * t;
            spot.rotation = (300 + 400 * r(i, 6)) * t * (r(i, 9) < 0.5 ? -1 : 1);
        } else if (drift == "float") {
            spot.x = W * r(i, 1) + 30 * std::sin((1 + r(i, 4)) * t + 6 * r(i, 5));
            spot.y = H * (0.1 + 0.8 * r(i, 2)) + 30 * std::cos((0.8 + r(i, 6)) * t + 6 * r(i, 4));
            spot.rotation = 20 * std::sin(6 * r(i, 5) + 2 * t);
            spot.opacity = 0.35 + 0.65 * (0.5 + 0.5 * std::sin((3 + 3 * r(i, 9)) * t + 6 * r(i, 8)));
        } else {
            spot.x = W * r(i, 1) + 36 * std::sin((1.5 + 1.5 * r(i, 4)) * t + 6 * r(i, 5));
            spot.y = (H + s) - (0.22 + 0.25 * r(i, 2)) * H * t;
            spot.rotation = 14 * std::sin(2.2 * t + 6 * r(i, 6));
            // Fades over the top quarter: on a 1920 high frame, full at y = 480, half at 240, gone
            // at 0.
            spot.opacity = std::clamp(spot.y / (0.25 * H), 0.0, 1.0);
        }

        const graphics::Rect e = picture.extent();
        const double factor = s / std::max(e.width, 1.0);
        // Read from the last step up: centre on the origin, scale to s, turn, then move. Centring
        // must come first so that it turns about its own middle. The flip to y upward also
        // reverses the sense of the turn, hence the minus sign.
        const graphics::Affine map = graphics::Affine::translation(spot.x, H - spot.y)
                                         .after(graphics::Affine::rotation(-spot.rotation * std::numbers::pi / 180))
                                         .after(graphics::Affine::scale(factor, factor))
                                         .after(graphics::Affine::translation(-e.midX(), -e.midY()));
        picture = picture.transformed(map);
        if (spot.opacity < 0.999) picture = Renderer::fade(picture, spot.opacity);
        // Later particles lie over earlier ones.
        swarm = picture.composited(swarm);
    }
    return swarm;
}

}  // namespace tarvi::Stage
