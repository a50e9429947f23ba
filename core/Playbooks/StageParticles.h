#pragma once

#include <cstdint>
#include <string>

#include "core/Playbooks/StageContext.h"
#include "platform/graphics/Image.h"

namespace tarvi::Stage {

// The whole particles layer in frame space: glyphs (comma-separated) or "confetti" scattered and
// moved by the layer's drift, count and seed at its held time. The same settings and moment give
// the same swarm. Particles that are not born yet, or whose glyph draws nothing, are left out.
graphics::Image particles(const std::string& text, const Context& context, double w);
// How many particles a layer scatters: its count held within 1 to 200, 12 without one.
std::int64_t particleCount(const PlaybookLayer& layer);

}  // namespace tarvi::Stage
