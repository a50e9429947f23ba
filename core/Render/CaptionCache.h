#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "core/Render/CaptionPicture.h"

namespace tarvi {

// The caption pictures already drawn, so that a caption is laid out once for all the frames
// that show it. Shared by every frame drawn for its owner: thread-safe. Pictures are drawn
// outside the lock, so two threads may draw one caption at once; the later store wins. When
// more than 400 pictures are held, the next store empties the cache first.
class CaptionCache {
public:
    using Drawing = std::function<std::optional<graphics::Image>(const CaptionPicture::Request&)>;

    CaptionCache();
    // With another drawing than CaptionPicture::draw (tests count drawings with it).
    explicit CaptionCache(Drawing drawing);

    // The picture for the request, cached or newly drawn; none when the drawing gives none
    // (nothing is stored then, so it is drawn again next time).
    std::optional<graphics::Image> picture(const CaptionPicture::Request& request);
    std::size_t size() const;

private:
    static constexpr std::size_t kLimit = 400;
    Drawing drawing_;
    mutable std::mutex lock_;
    std::unordered_map<CaptionPicture::Request, graphics::Image> pictures_;
};

}  // namespace tarvi
