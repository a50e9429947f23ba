#pragma once

#include <optional>
#include <string>

#include "core/Format/Framing.h"
#include "core/Playbooks/PlacedOverlay.h"
#include "core/Playbooks/StagePlan.h"
#include "platform/graphics/Image.h"

namespace tarvi::Stage {

// Everything one layer's picture is made from, built afresh for each layer that is on. The
// references point at what the drawing call holds for its whole length.
struct Context {
    const PlacedOverlay& placed;
    const PlaybookLayer& layer;
    // The layer's position in the playbook's list, from 0: seeds its shake and names its caches.
    int index = 0;
    // Seconds since the layer came on, and its whole on-screen length, in playbook time.
    double held = 0;
    double life = 0;
    // The picture the playbook is drawn over; "under" slots show it.
    graphics::Image below;
    // The live frame of the source under the playbook, upright at its own pixel size.
    std::optional<graphics::Image> source;
    const Framing& framing;
    const StagePlan& plan;

    // The name of this layer's video readers and cut-out masks: the overlay id, "#", the index.
    std::string cacheName() const;
};

// One layer's picture as the element makers give it.
struct Made {
    // At its own pixel size, origin at the lower left of its extent (unless fixed).
    graphics::Image image;
    // The factor that brings it to its size on the frame.
    double scale = 1;
    // Already in frame space (a filled shape, particles): drawn where it is.
    bool fixed = false;
};

// The text with the placement's parameter values filled in. A text that is exactly "$name", the
// name made of letters, number characters and "_", takes that value whole, or gives nothing when
// the placement has none; in any other text every "$key" with a value is replaced, the longest
// keys first, and names without a value stay.
std::optional<std::string> value(const std::optional<std::string>& text, const PlacedOverlay& placed);

// The position in a clip of the given length for the layer's held time, with its speed, and its
// bounce (back and forth) or loop; otherwise it plays once and stops 0.04 s before its end. A
// held time before the layer came on counts as its start.
double playhead(const Context& context, double length);

}  // namespace tarvi::Stage
