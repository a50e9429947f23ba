#pragma once

#include <unordered_map>

#include "core/Format/Captions.h"
#include "platform/system/Uuid.h"

namespace tarvi {

// The caption overrides of a look by the transcript line they belong to: for each line the first
// one, as Captions::line finds it, but without a walk through the list. Points into the captions
// it was made from, which must outlive it unchanged.
class CaptionOverrides {
public:
    explicit CaptionOverrides(const Captions& captions);

    // The line's override, or null.
    const CaptionLine* of(const Uuid& line) const;
    // Whether the line's override gives the caption its own start or end.
    bool retimes(const Uuid& line) const;
    // Whether any line's override gives the caption its own start or end.
    bool anyRetimed() const { return anyRetimed_; }
    const std::unordered_map<Uuid, const CaptionLine*>& byLine() const { return byLine_; }

private:
    std::unordered_map<Uuid, const CaptionLine*> byLine_;
    bool anyRetimed_ = false;
};

}  // namespace tarvi
