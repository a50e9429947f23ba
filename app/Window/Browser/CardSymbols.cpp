/*
 * Draws a symbol from a picture kept in a list, making the picture the first time a combination of
 * symbol, colour, size and density is asked for. Entries are not removed, so the list grows with
 * each new combination and suits a small, fixed set of them.
 */
#include "app/Window/Browser/CardSymbols.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "app/Window/Controls/SymbolIcons.h"

namespace tarvi::CardSymbols {

namespace {

// Larger symbols than this are never drawn on a card.
constexpr double largestSide = 256;

}  // namespace

void paint(QPainter& painter, const QRectF& box, double side, QStringView symbol, const QColor& colour) {
    if (!(side >= 1 && side <= largestSide)) return;
    const double density = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    struct Made {
        QString symbol;
        QRgb colour;
        double side;
        double density;
        QImage picture;
    };
    // A handful of entries: looked through in place, so a lookup builds nothing.
    static std::vector<Made> made;
    auto found = std::ranges::find_if(made, [&](const Made& each) {
        return each.symbol == symbol && each.colour == colour.rgba() && each.side == side && each.density == density;
    });
    if (found == made.end()) {
        // Rounded up to whole pixels: a side of 9 at density 1.5 makes 14.
        const int pixels = static_cast<int>(std::ceil(side * density));
        QImage picture(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter drawing(&picture);
            SymbolIcons::paint(drawing, QRectF(0, 0, pixels, pixels), pixels, symbol, colour);
        }
        // Set after the drawing, which works in raw pixels; from here on the picture measures
        // about `side` when drawn.
        picture.setDevicePixelRatio(density);
        made.push_back({symbol.toString(), colour.rgba(), side, density, std::move(picture)});
        // Adding an entry may move the list's storage, so the old iterator cannot be used.
        found = std::prev(made.end());
    }
    painter.drawImage(QPointF(box.center().x() - side / 2, box.center().y() - side / 2), found->picture);
}

}  // namespace tarvi::CardSymbols
