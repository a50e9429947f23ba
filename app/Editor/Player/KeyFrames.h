#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/media/CompositionRenderer.h"

namespace tarvi {

// An index gives a key picture's decoding time, which leads the time it shows by the pictures
// reordered after it (B-pictures): a frame this much later surely shows the key picture's group,
// and one this much earlier surely the group before.
constexpr double kKeyFrameLag = 0.1;

// The frames of the renderer's composition at which a key picture of a picture track's file
// shows, in rising order: drawing forward from one of them decodes nothing before it. Read from
// the files' indexes without decoding; a file without an index (or one that cannot be read)
// gives none. Blocks on the files: call it on a worker.
std::vector<std::int64_t> keyFramesOf(const CompositionRenderer& renderer);

// The frame of the key picture at or before frame k among `keys` (rising), when there is one.
std::optional<std::int64_t> keyFrameAtOrBefore(const std::vector<std::int64_t>& keys, std::int64_t k);

}  // namespace tarvi
