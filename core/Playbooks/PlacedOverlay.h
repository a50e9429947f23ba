#pragma once

#include <optional>

#include "core/Format/Overlay.h"
#include "core/Playbooks/Book.h"

namespace tarvi {

// A playbook placed on a video's timeline: which playbook, from when to when in video time and
// with which parameter values. It shows at a video time t when start ≤ t < end. Made by the render
// plan and the renderer, never stored.
struct PlacedOverlay {
    double start = 0;
    double end = 0;
    // The look's overlay it stands for, or a record made for a generated cut or a layout shot.
    Overlay overlay;
    Book book;
    PlaybookValues values;
    // Punch-in of the live footage the playbook's slots and panels show; 1 is none.
    double zoom = 1;
    // Across point (0 … 1) the punch-in centres on; absent: none given.
    std::optional<double> focus;
};

}  // namespace tarvi
