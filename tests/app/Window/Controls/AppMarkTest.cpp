#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "app/Window/Controls/AppMark.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"

namespace tarvi {
namespace {

constexpr int side = 116;

QImage clear() {
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

// The mark as the start window drew it before it had a file of its own: the film symbol, 56
// pixels, in white on a rounded tile of the accent colour.
QImage drawnByHand() {
    QImage picture = clear();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(picture.rect()).adjusted(8, 8, -8, -8), 22, 22);
    painter.fillPath(tile, Theme::accent());
    SymbolIcons::paint(painter, QRectF(picture.rect()), 56, QStringLiteral("film"), Qt::white);
    return picture;
}

QImage drawnFromFile() {
    QImage picture = clear();
    QPainter painter(&picture);
    AppMark::paint(painter, QRectF(picture.rect()));
    return picture;
}

int difference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

TEST(AppMark, TheFileIsTheFilmSymbolInWhiteOnTheAccentTile) {
    const QImage mark = drawnFromFile();
    EXPECT_EQ(qAlpha(mark.pixel(2, 2)), 0) << "the margin is clear";
    EXPECT_EQ(mark.pixelColor(20, 58), Theme::accent()) << "the tile";
    EXPECT_EQ(mark.pixelColor(58, 58), QColor(Qt::white)) << "the film's middle bar";
    EXPECT_EQ(mark.pixelColor(58, 45), Theme::accent()) << "inside the film's upper frame";

    // Only the edges, smoothed a little differently, may differ from the hand-drawn mark.
    const QImage hand = drawnByHand();
    int differing = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) differing += difference(mark.pixel(x, y), hand.pixel(x, y)) > 40;
    EXPECT_LT(differing, side * side / 100);
}

TEST(AppMark, TheWindowIconIsTheMarkAtTheSizesDesktopsAskFor) {
    const QIcon icon = AppMark::icon();
    for (const int size : {16, 32, 48, 256}) EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    const QImage large = icon.pixmap(256).toImage();
    EXPECT_EQ(large.pixelColor(128, 128), QColor(Qt::white));
    EXPECT_EQ(large.pixelColor(40, 128), Theme::accent());
}

}  // namespace
}  // namespace tarvi
