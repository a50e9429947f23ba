/*
 * Turns the motion words and keyframes of a playbook layer into numbers for one moment, and lays
 * its picture on the canvas. The entrance, exit and hold motions are plain values that start
 * neutral, so motions running at the same moment can be merged with combined. Keyframes go another
 * way: interpolate eases one optional value at a time between the keys that give it. Nothing is
 * remembered between calls, so the same time and seed give the same motion, even for the shake.
 */
#include "core/Playbooks/StageMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Render/SplitMix64.h"
#include "platform/graphics/Blend.h"

namespace tarvi::Stage {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Expects p within 0 to 1. No ease or an unknown word gives the smooth S-curve. Halfway, "snap"
// has already covered 0.875 of the way, the S-curve 0.5.
double curve(const std::optional<std::string>& ease, double p) {
    if (ease == "linear") return p;
    if (ease == "snap") return 1 - std::pow(1 - p, 3);
    if (ease == "bounce") return bounce(p);
    return p * p * (3 - 2 * p);
}

// The seeded random number of the stage's jitter: the first SplitMix64 draw of the state.
double jitter(std::uint64_t state) { return SplitMix64::unit(SplitMix64::firstDraw(state)); }

}  // namespace

Motion Motion::combined(const Motion& other) const {
    // The extra 1.0 keeps the merged reveal from passing the full width.
    return {dx + other.dx, dy + other.dy, scale * other.scale, rotation + other.rotation, opacity * other.opacity,
            std::min({reveal, other.reveal, 1.0})};
}

std::optional<double> interpolate(const std::vector<PlaybookKey>& keys, KeyValue value, double t) {
    std::vector<const PlaybookKey*> giving;
    for (const PlaybookKey& key : keys)
        if (key.*value) giving.push_back(&key);
    if (giving.empty()) return std::nullopt;
    // The sort is stable, so keys sharing a time stay in listed order; between the first and last
    // times, the later listed one takes over at that moment.
    std::stable_sort(giving.begin(), giving.end(), [](const PlaybookKey* a, const PlaybookKey* b) { return a->t < b->t; });
    // Written as a negation so that a time that is not a number also takes the first key's value
    // and never reaches the search below.
    if (!(t > giving.front()->t)) return *(giving.front()->*value);
    if (t >= giving.back()->t) return *(giving.back()->*value);
    // Here t lies at or after no last key and past the first, so a later key exists and has one
    // before it.
    const auto after = std::find_if(giving.begin(), giving.end(), [t](const PlaybookKey* key) { return key->t > t; });
    const PlaybookKey& b = **after;
    const PlaybookKey& a = **(after - 1);
    // With keys 0 at 0 s and 1 at 0.4 s, t = 0.1 gives p = 0.25, which the default ease turns into
    // 0.156.
    const double p = (t - a.t) / std::max(b.t - a.t, 0.0001);
    return *(a.*value) + curve(b.ease, p) * (*(b.*value) - *(a.*value));
}

double bounce(double p) {
    constexpr double n = 7.5625, d = 2.75;
    if (p < 1 / d) return n * p * p;
    if (p < 2 / d) {
        const double q = p - 1.5 / d;
        return n * q * q + 0.75;
    }
    if (p < 2.5 / d) {
        const double q = p - 2.25 / d;
        return n * q * q + 0.9375;
    }
    const double q = p - 2.625 / d;
    return n * q * q + 0.984375;
}

Motion enter(std::string_view word, double progress, double width, double height) {
    const double p = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    const double e = 1 - std::pow(1 - p, 3);
    Motion m;
    if (word == "fade") {
        m.opacity = e;
    } else if (word == "pop") {
        const double q = p - 1;
        // Overshoots to about 1.12 near p = 0.56, then settles at 1. The curve starts at 0, so the
        // floor keeps the scale positive.
        m.scale = std::max(1 + 2.9 * q * q * q + 1.9 * q * q, 0.001);
        m.opacity = std::min(4 * p, 1.0);
    } else if (word == "zoom") {
        m.scale = 1.6 - 0.6 * e;
        m.opacity = e;
    } else if (word == "slide-left") {
        m.dx = -(1 - e) * width;
    } else if (word == "slide-right") {
        m.dx = (1 - e) * width;
    } else if (word == "slide-up") {
        m.dy = 0.6 * height * (1 - e);
    } else if (word == "slide-down") {
        m.dy = -0.6 * height * (1 - e);
    } else if (word == "drop") {
        // On a 1920 high frame it starts 960 pixels up; at p = 0.5 bounce gives 0.766, leaving
        // 225.
        m.dy = -0.5 * height * (1 - bounce(p));
    } else if (word == "spin") {
        m.scale = 0.3 + 0.7 * e;
        m.rotation = -180 * (1 - e);
        m.opacity = e;
    } else if (word == "stamp") {
        m.scale = 1 + 1.4 * (1 - p) * (1 - p);
        m.opacity = std::min(3 * p, 1.0);
    } else if (word == "wipe") {
        m.reveal = e;
    }
    return m;
}

Motion hold(std::string_view word, double t, std::int64_t seed) {
    Motion m;
    if (word == "wobble") {
        m.rotation = 5 * std::sin(kTwoPi * 1.1 * t);
    } else if (word == "float") {
        m.dy = 14 * std::sin(kTwoPi * 0.45 * t);
    } else if (word == "pulse") {
        m.scale = 1 + 0.06 * std::sin(kTwoPi * 1.6 * t);
    } else if (word == "shake") {
        // The shake changes 24 times a second and stands still between steps.
        const double frames = t * 24;
        // A time beyond what a whole number holds jitters as frame 0.
        const auto n = std::isfinite(frames) && std::abs(frames) < 9e18 ? static_cast<std::int64_t>(frames) : 0;
        // Unsigned arithmetic lets large or negative values wrap instead of overflowing.
        const std::uint64_t h = static_cast<std::uint64_t>(seed) * 7919u + static_cast<std::uint64_t>(n) * 104729u;
        m.dx = 36 * (jitter(h + 1 * 1299709u) - 0.5);
        m.dy = 36 * (jitter(h + 2 * 1299709u) - 0.5);
        m.rotation = 2 * (jitter(h + 3 * 1299709u) - 0.5);
    } else if (word == "drift") {
        m.scale = 1 + 0.035 * t;
    } else if (word == "spin") {
        m.rotation = 120 * t;
    } else if (word == "sway") {
        m.rotation = 2.5 * std::sin(kTwoPi * 0.4 * t);
    }
    return m;
}

graphics::Image blend(const graphics::Image& picture, const graphics::Image& canvas, const std::optional<std::string>& word) {
    using graphics::BlendMode;
    const std::string_view w = word ? std::string_view(*word) : std::string_view("normal");
    if (w == "multiply") return graphics::blend(picture, canvas, BlendMode::multiply);
    if (w == "screen") return graphics::blend(picture, canvas, BlendMode::screen);
    if (w == "overlay") return graphics::blend(picture, canvas, BlendMode::overlay);
    if (w == "add") return graphics::blend(picture, canvas, BlendMode::addition);
    if (w == "soft") return graphics::blend(picture, canvas, BlendMode::softLight);
    return picture.composited(canvas);
}

}  // namespace tarvi::Stage
