#pragma once

#include <cstdint>
#include <vector>

#include "platform/media/CompositionRenderer.h"

namespace tarvi {

// The frames of the renderer's composition at which a key picture of a picture track's file
// shows, in rising order: drawing forward from one of them decodes nothing before it. Read from
// the files' indexes without decoding; a file without an index (or one that cannot be read)
// gives none. Blocks on the files: call it on a worker.
std::vector<std::int64_t> keyFramesOf(const CompositionRenderer& renderer);

}  // namespace tarvi
