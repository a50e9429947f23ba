/*
 * Chooses the whole seconds of footage whose stills fill a cut's filmstrip, and draws those in
 * view. seconds lays out the full grid, visible narrows it to an x range by inverting the cell
 * positions, and paint requests pictures for that part alone. Nothing is kept between calls.
 */
#include "app/Window/Timeline/FilmstripRow.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "app/Window/Stills/StillLoader.h"
#include "app/Window/Stills/StillPicture.h"
#include "app/Window/Theme.h"
#include "app/Window/Timeline/TimelineGeometry.h"
#include "core/Intake/Filmstrip.h"

namespace tarvi {

namespace {

// Whole seconds beyond this are not listed: their sums would no longer be exact.
constexpr double latestSecond = 9007199254740992.0 / 4;  // 2^51

}  // namespace

FilmstripRow::Seconds FilmstripRow::seconds(const Cut& cut, double scale, double height) {
    const double tile = StillPicture::cellWidth(height);
    // These checks must precede the casts below, because converting a NaN or out-of-range double
    // to an integer is undefined.
    if (!std::isfinite(cut.start) || !std::isfinite(cut.end) || !(std::abs(cut.start) < latestSecond) ||
        !(std::abs(cut.end) < latestSecond) || !std::isfinite(tile))
        return {};
    const std::int64_t step = Filmstrip::step(tile, scale);
    // With a step of 4, a start of 5.5 gives first = 4, and a start of −0.5 floors to −1 and gives
    // −4, where plain division would give 0.
    const auto start = static_cast<std::int64_t>(std::floor(cut.start));
    // Whole-number division toward minus infinity, so that a start before 0 still rounds down.
    const std::int64_t first = (start >= 0 ? start / step : -((-start + step - 1) / step)) * step;
    const auto last = static_cast<std::int64_t>(std::ceil(cut.end));
    if (last < first) return {first, step, 0};
    return {first, step, (last - first) / step + 1};
}

FilmstripRow::Seconds FilmstripRow::visible(const Cut& cut, double scale, double height, double from, double to) {
    const Seconds all = seconds(cut, scale, height);
    if (all.count == 0 || !TimelineGeometry::usable(scale) || !(from < to)) return {all.first, all.step, 0};
    const double tile = StillPicture::cellWidth(height);
    const double step = static_cast<double>(all.step);
    const double offset = cut.start - static_cast<double>(all.first);
    // A cell k lies from (first + k × step − start) × scale, tile wide.
    const double lowest = std::floor(((from - tile) / scale + offset) / step) + 1;
    // Both bounds are strict, so a cell that merely touches an edge is left out. With step 4,
    // offset 1.5, scale 10, tile 30 and x from 0 to 45, lowest is 0 and highest is 1.
    const double highest = std::ceil((to / scale + offset) / step) - 1;
    const double last = static_cast<double>(all.count - 1);
    // Clamping happens before the casts, to one place outside the list at either end, so a range
    // wholly beside the cells ends with high < low.
    const double low = std::clamp(std::isnan(lowest) ? 0.0 : lowest, 0.0, last + 1);
    const double high = std::clamp(std::isnan(highest) ? -1.0 : highest, -1.0, last);
    if (high < low) return {all.first, all.step, 0};
    const auto begin = static_cast<std::int64_t>(low);
    return {all.at(begin), all.step, static_cast<std::int64_t>(high) - begin + 1};
}

void FilmstripRow::paint(QPainter& painter, const QRectF& band, const Cut& cut, double scale, double from, double to,
                         const StillLoader& stills) {
    const QRectF shown = band & QRectF(from, band.top(), to - from, band.height());
    if (shown.isEmpty()) return;
    painter.fillRect(shown, Theme::raised());
    // visible counts x from the cut's start, hence the subtraction of the band's left edge.
    const Seconds cells = visible(cut, scale, band.height(), shown.left() - band.left(), shown.right() - band.left());
    const double tile = StillPicture::cellWidth(band.height());
    for (std::int64_t i = 0; i < cells.count; ++i) {
        const std::int64_t second = cells.at(i);
        const QRectF cell(band.left() + (static_cast<double>(second) - cut.start) * scale, band.top(), tile, band.height());
        const QImage picture = stills.picture(cut.source, second);
        // A still that is not there yet leaves the raised fill showing.
        if (!picture.isNull()) StillPicture::paint(painter, cell, picture, shown);
    }
}

}  // namespace tarvi
