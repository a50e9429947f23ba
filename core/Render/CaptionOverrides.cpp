#include "core/Render/CaptionOverrides.h"

namespace tarvi {
namespace {

bool retimed(const CaptionLine* override) { return override && (override->start || override->end); }

}  // namespace

CaptionOverrides::CaptionOverrides(const Captions& captions) {
    for (const CaptionLine& override : captions.lines) {
        // A hand-edited file may hold a later override of the same line; it is never read.
        if (byLine_.emplace(override.line, &override).second && retimed(&override)) anyRetimed_ = true;
    }
}

const CaptionLine* CaptionOverrides::of(const Uuid& line) const {
    if (byLine_.empty()) return nullptr;
    const auto found = byLine_.find(line);
    return found == byLine_.end() ? nullptr : found->second;
}

bool CaptionOverrides::retimes(const Uuid& line) const { return anyRetimed_ && retimed(of(line)); }

}  // namespace tarvi
