#pragma once

#include "platform/graphics/Image.h"

namespace tarvi::Stage {

// A worn video tape: the picture toned down, its red fringe moved 6 px right, grain and scan
// lines rolling with the held time (neither without a finite time). Worked out in one pass over
// the toned picture, which is computed once for both fringes.
graphics::Image tapeLook(const graphics::Image& picture, double held);

}  // namespace tarvi::Stage
