/*
 * Draws a caption style as a small sample text centred in a box. Finished pictures are kept in one
 * cache shared by all callers, so repainting the same style, text and fonts does not draw the
 * caption again. The cache has no lock, so calls have to come from one thread.
 */
#include "app/Window/Inspector/CaptionSwatch.h"

#include <QPainter>

#include <unordered_map>

#include "app/Window/Library/PlaybookPreview.h"
#include "core/Render/Stills.h"

namespace tarvi {
namespace {

constexpr double kSwatchMargin = 3;
// Half the width of the pictures kept: captions are drawn for a 1080-pixel frame and shown small.
constexpr double kPictureHalfWidth = 160;
// Past this many pictures the cache starts again.
constexpr std::size_t kMostKept = 256;

// Everything that is passed to the drawing of a picture; an input added there has to be added here
// and to the hash's reach, or stale pictures come back.
struct Key {
    CaptionStyle style;
    std::string text;
    std::string fonts;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    std::size_t operator()(const Key& key) const noexcept {
        const std::size_t text = std::hash<std::string>()(key.text) * 31 + std::hash<std::string>()(key.fonts);
        return hashValue(key.style) ^ (text + 0x9e3779b97f4a7c15ULL + (text << 6));
    }
};

std::unordered_map<Key, QImage, KeyHash>& kept() {
    static std::unordered_map<Key, QImage, KeyHash> pictures;
    return pictures;
}

}  // namespace

// A caption that cannot be drawn gives a null image, which is kept too, so it is not tried again
// on each repaint.
QImage CaptionSwatch::picture(const CaptionStyle& style, const std::string& text, const std::string& fonts) {
    auto& pictures = kept();
    Key key{style, text, fonts};
    if (const auto found = pictures.find(key); found != pictures.end()) return found->second;
    QImage drawn;
    if (const auto image = Stills::caption(text, style, fonts)) {
        // Never wider than the caption itself: an extent of 200 gives a half width of 100, one of
        // 600 is held to 160.
        const double width = std::min(image->extent().width / 2, kPictureHalfWidth);
        drawn = PlaybookPreview::picture(*image, width);
    }
    if (pictures.size() >= kMostKept) pictures.clear();
    pictures.emplace(std::move(key), drawn);
    return drawn;
}

void CaptionSwatch::paint(QPainter& painter, const QRectF& box, const CaptionStyle& style, const std::string& text,
                          const std::string& fonts) {
    const QImage image = picture(style, text, fonts);
    const QRectF inside = box.adjusted(kSwatchMargin, kSwatchMargin, -kSwatchMargin, -kSwatchMargin);
    if (image.isNull() || inside.isEmpty()) return;
    // A 320 by 80 picture in a 100 by 40 space becomes 100 by 25, with 7.5 left free above and
    // below.
    QSizeF size = image.size();
    size.scale(inside.size(), Qt::KeepAspectRatio);
    const QRectF target(inside.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    painter.restore();
}

}  // namespace tarvi
