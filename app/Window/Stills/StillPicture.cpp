/*
 * Wraps stills as images without copying pixels and paints the visible part of a cell. Painting
 * first cuts the cell to what shows, then maps that part back into the picture through the crop of
 * the whole cell, so a partly scrolled cell keeps the same framing.
 */
#include "app/Window/Stills/StillPicture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <QPainter>

#include "app/Window/Theme.h"

namespace tarvi::StillPicture {
namespace {

using Holder = Filmstrip::Still;

void release(void* holder) { std::unique_ptr<Holder>(static_cast<Holder*>(holder)); }

}  // namespace

// Times below zero, not finite or above the 32-bit maximum give 0; 7.8 gives 7.
std::int64_t second(double time) {
    const double whole = std::floor(time);
    if (!std::isfinite(whole) || whole < 0 || whole > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return 0;
    return static_cast<std::int64_t>(whole);
}

std::optional<std::int64_t> wholeSecond(double time) {
    // Whole seconds within this bound fit a signed 64-bit number with room to spare.
    constexpr double largestSecond = 9.0e18;
    // Written as a negated comparison so that NaN, which fails every ordering, is refused too.
    // Negative times floor downwards: -0.5 gives -1.
    if (!(std::fabs(time) < largestSecond)) return std::nullopt;
    return static_cast<std::int64_t>(std::floor(time));
}

double cellWidth(double height) { return height * 16 / 9; }

// Both sizes must be above zero, as they are divided by; paint checks this first. A 1920×1440
// picture in a 160×90 cell scales by 1/12, so 1920×1080 of it shows, starting 180 down.
QRectF crop(const QImage& picture, const QSizeF& cell) {
    const double pictureWidth = picture.width();
    const double pictureHeight = picture.height();
    const double scale = std::max(cell.width() / pictureWidth, cell.height() / pictureHeight);
    const double width = cell.width() / scale;
    const double height = cell.height() / scale;
    return {(pictureWidth - width) / 2, (pictureHeight - height) / 2, width, height};
}

QImage image(const Filmstrip::Still& still) {
    if (!still || still->width <= 0 || still->height <= 0 || still->pixels.empty()) return {};
    const VideoFrame& frame = *still;
    const QImage::Format format =
        frame.layout == PixelLayout::bgra ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB888;
    // A heap copy of the handle travels with the image, and release deletes it once the last image
    // sharing the pixels is gone.
    auto holder = std::make_unique<Holder>(still);
    QImage picture(frame.pixels.data(), frame.width, frame.height, frame.stride, format, &release, holder.get());
    // A null image never runs the cleanup, so the holder stays with the unique_ptr and is freed
    // here.
    if (!picture.isNull()) holder.release();
    return picture;
}

void paint(QPainter& painter, const QRectF& cell, const QImage& picture, const QRectF& visible) {
    const QRectF shown = cell & visible;
    if (shown.isEmpty()) return;
    if (picture.isNull() || cell.width() <= 0 || cell.height() <= 0) {
        painter.fillRect(shown, Theme::raised());
        return;
    }
    // The crop of the whole cell, narrowed in the same proportion as the cell is to what shows.
    const QRectF whole = crop(picture, cell.size());
    // Picture pixels per unit of cell. With a crop 1920 wide and a cell 160 wide this is 12:
    // hiding the cell's left 40 moves the source 480 to the right and leaves it 1440 wide.
    const double across = whole.width() / cell.width();
    const double down = whole.height() / cell.height();
    const QRectF source(whole.x() + (shown.x() - cell.x()) * across, whole.y() + (shown.y() - cell.y()) * down,
                        shown.width() * across, shown.height() * down);
    painter.drawImage(shown, picture, source);
}

}  // namespace tarvi::StillPicture
