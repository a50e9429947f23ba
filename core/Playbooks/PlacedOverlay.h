#pragma once

#include <optional>

#include "core/Format/Overlay.h"
#include "core/Playbooks/Book.h"

namespace tarvi {

// A playbook placed on a video's timeline: which playbook, from when to when in video seconds and
// with which parameter values. The unit the stage draws for one moment. Never stored.
struct PlacedOverlay {
    // Video time at which the placement begins; it shows while start ≤ t < end.
    double start = 0;
    double end = 0;
    // The look's overlay record (or one the renderer makes for a layout shot or a generator
    // cut). Its id names the per-layer frame readers and cut-out masks; its stretch scales time.
    Overlay overlay;
    // The playbook with the folder holding its assets (none for a stock playbook).
    Book book;
    // The parameter values of this placement: the defaults with the placement's values over them.
    PlaybookValues values;
    // Punch-in factor for live footage in slots and panels that follow the shot; 1 is none.
    double zoom = 1;
    // Across point (0…1) on which such a punch-in centres; none given when absent.
    std::optional<double> focus;

    PlacedOverlay() = default;
    PlacedOverlay(double start, double end, Overlay overlay, Book book, PlaybookValues values)
        : start(start), end(end), overlay(std::move(overlay)), book(std::move(book)), values(std::move(values)) {}
};

}  // namespace tarvi
