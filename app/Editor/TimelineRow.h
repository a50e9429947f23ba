#pragma once

namespace tarvi {

// The timeline's rows, top to bottom, by which a box selection is asked.
enum class TimelineRow { shots, layers, picture, captions, overlays, sounds, music };

}  // namespace tarvi
