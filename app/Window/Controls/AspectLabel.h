#pragma once

#include <QString>

#include "core/Format/Video.h"

namespace tarvi {

// How a video's shape is named to the user: "Vertical 9:16", "Horizontal 16:9", "Square 1:1",
// "Portrait 4:5".
QString aspectLabel(Video::Aspect aspect);

}  // namespace tarvi
