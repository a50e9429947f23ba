#pragma once

#include "core/Format/CaptionStyle.h"
#include "core/Format/Framing.h"
#include "core/Format/Look.h"

namespace tarvi {

// Whether a record can be saved: every number in it is finite. A look, framing or caption style
// holding a NaN or an infinity would make every later save of the project fail, so the editor
// drops a change that leads to one.
bool writable(const Look& look);
bool writable(const Framing& framing);
bool writable(const CaptionStyle& style);

}  // namespace tarvi
