#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Playbooks/PlaybookLayer.h"
#include "platform/graphics/Image.h"

namespace tarvi::Stage {

// What an entrance, exit or hold adds to a layer at one moment: a shift in frame pixels (x to
// the right, y downward), a size factor, degrees clockwise, an opacity factor and the share of
// the picture's width shown from its left edge.
struct Motion {
    double dx = 0;
    double dy = 0;
    double scale = 1;
    double rotation = 0;
    double opacity = 1;
    double reveal = 1;

    // Shifts and turns add, sizes and opacities multiply, the smallest reveal wins.
    Motion combined(const Motion& other) const;
    bool operator==(const Motion&) const = default;
};

// One of a keyframe's optional values.
using KeyValue = std::optional<double> PlaybookKey::*;

// The value at time t (seconds from the layer's start) from the keys that give it, eased by the
// arriving key's ease; nothing when no key gives it.
std::optional<double> interpolate(const std::vector<PlaybookKey>& keys, KeyValue value, double t);
// The bounce-out curve of a ball dropped onto the floor, from 0 at 0 to 1 at 1.
double bounce(double progress);
// The entrance motion of the word at the progress (0…1) on a frame of the given size; exits use
// it with the progress running backwards. Unknown words give the neutral motion.
Motion enter(std::string_view word, double progress, double width, double height);
// The hold motion of the word, t seconds after the layer came on; the seed (the layer's index)
// makes each layer's shake its own.
Motion hold(std::string_view word, double t, std::int64_t seed);
// The layer's picture blended onto the canvas by the blend word; unknown words blend as normal.
graphics::Image blend(const graphics::Image& picture, const graphics::Image& canvas, const std::optional<std::string>& word);

}  // namespace tarvi::Stage
