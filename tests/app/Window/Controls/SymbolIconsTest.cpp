/*
 * Checks that symbol names lead to icons that exist, parse and draw in the colour asked for. A
 * name is first mapped to an SVG in the program's resources, then painted into a box. Most tests
 * paint on a clear picture, so that alpha tells what was drawn, and look at the middle pixel or
 * count the covered ones. One test writes a sheet of the symbols to disk for a person to look at.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"
#include "support/RunTarvi.h"

namespace tarvi {
namespace {

// The symbol names the views draw.
constexpr const char* viewSymbols[] = {
    "arrow.clockwise", "arrow.left.and.right", "arrow.right.and.line.vertical.and.arrow.left", "arrow.turn.down.right",
    "arrow.up", "bookmark", "bookmark.fill", "captions.bubble", "checkmark.circle", "checkmark.circle.fill",
    "chevron.down", "chevron.left", "clock.arrow.circlepath", "cursorarrow", "cursorarrow.motionlines", "doc.on.doc",
    "dot.radiowaves.left.and.right", "exclamationmark.triangle", "exclamationmark.triangle.fill", "eye", "eye.slash",
    "film", "film.stack", "folder", "gearshape", "globe", "hand.raised", "info.circle", "keyboard", "lightbulb",
    "list.bullet", "minus.circle", "minus.magnifyingglass", "music.note.list", "pause.fill", "pencil.circle.fill",
    "person.fill", "play.fill", "plus", "plus.rectangle.on.folder", "point.3.connected.trianglepath.dotted",
    "questionmark.bubble", "questionmark.folder", "rectangle.dashed", "rectangle.on.rectangle", "rectangle.split.1x2",
    "scissors", "sidebar.left", "sidebar.right", "slider.horizontal.3", "sparkles", "speaker.slash.fill",
    "speaker.wave.1.fill", "speaker.wave.2", "speaker.wave.2.fill", "speaker.wave.3.fill", "square.3.layers.3d",
    "square.and.arrow.up", "square.grid.2x2", "square.stack", "square.stack.3d.down.right", "star", "star.fill",
    "stop.circle", "stop.fill", "text.alignleft", "text.bubble", "tray.full", "xmark.circle",
};

// The symbol drawn 24 pixels square in opaque red (or `colour`) on a clear picture.
QImage drawn(const char* symbol, const QColor& colour = QColor(255, 0, 0)) {
    QImage picture(24, 24, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    SymbolIcons::paint(painter, picture.rect(), 24, QString::fromLatin1(symbol), colour);
    return picture;
}

// Counts a pixel with the faintest alpha too, so softened edges are included.
int coveredPixels(const QImage& picture) {
    int covered = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) covered += picture.pixelColor(x, y).alpha() > 0;
    return covered;
}

// Follows each name through three steps: it maps to a path, the path opens, and its content is a
// valid SVG. The first two are asserted, since the next step uses their result.
TEST(SymbolIcons, EverySymbolTheViewsNameHasAnIconInTheProgram) {
    for (const char* symbol : viewSymbols) {
        const auto path = SymbolIcons::resourceFor(QString::fromLatin1(symbol));
        ASSERT_TRUE(path.has_value()) << symbol;
        QFile file(*path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << symbol << " " << path->toStdString();
        EXPECT_TRUE(QSvgRenderer(file.readAll()).isValid()) << symbol;
    }
}

TEST(SymbolIcons, PictureOfEverySymbol) {
    // For a look by eye: every symbol the views name, in rows of twelve, in the build folder.
    constexpr int cell = 32;
    constexpr int perRow = 12;
    // Rounds up so that a last row partly filled gets its space: 25 symbols give (25 + 11) / 12 =
    // 3 rows.
    const int rows = static_cast<int>((std::size(viewSymbols) + perRow - 1) / perRow);
    QImage picture(perRow * cell, rows * cell, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Theme::pane());
    QPainter painter(&picture);
    for (std::size_t index = 0; index < std::size(viewSymbols); ++index) {
        // Whole-number division gives the row and the remainder the column: index 14 is column 2
        // of row 1, with its corner at (64, 32).
        const QRectF box(static_cast<int>(index % perRow) * cell, static_cast<int>(index / perRow) * cell, cell, cell);
        SymbolIcons::paint(painter, box, 20, QString::fromLatin1(viewSymbols[index]), Theme::text());
    }
    // Painting ends before the picture is saved, so that all of it is in the image.
    painter.end();
    // The pictures go beside the program's binary, whatever folder the test is started from.
    const QString folder = QFileInfo(QString::fromStdString(tarviBinary())).absolutePath() + "/pictures/controls";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(picture.save(folder + "/symbols.png"));
}

// The numbers in the icon files run one behind those of the symbols: wave 1 is the plain volume
// file, and wave 2 is volume-1. Reading them as equal would show each level one step too loud.
TEST(SymbolIcons, ThePreviewVolumeLevelsAreFourDistinctSpeakers) {
    const std::pair<const char*, const char*> levels[] = {
        {"speaker.slash.fill", ":/icons/volume-x.svg"},
        {"speaker.wave.1.fill", ":/icons/volume.svg"},
        {"speaker.wave.2.fill", ":/icons/volume-1.svg"},
        {"speaker.wave.3.fill", ":/icons/volume-2.svg"},
    };
    for (const auto& [symbol, path] : levels) EXPECT_EQ(SymbolIcons::resourceFor(QString::fromLatin1(symbol)), path);
}

TEST(SymbolIcons, DrawsInTheGivenColourAndFillsSolidForms) {
    const QImage outline = drawn("star");
    const QImage solid = drawn("star.fill");
    // Both stars have much the same outline, so the margin of 50 pixels stands for the filled
    // inside.
    EXPECT_GT(coveredPixels(solid), coveredPixels(outline) + 50);
    EXPECT_EQ(solid.pixelColor(12, 12), QColor(255, 0, 0));
    EXPECT_EQ(outline.pixelColor(12, 12).alpha(), 0) << "the outline's inside stays clear";
}

// The two passes return to each colour after others were drawn, so a picture kept under the
// symbol's name alone would show the wrong one. The third colour is translucent, and its alpha of
// 102 must come through as well.
TEST(SymbolIcons, DrawnAgainInOtherColoursEachTimeTakesThatColour) {
    // As a list repaints its rows: the same symbol over and over, in turns of colour.
    for (int pass = 0; pass < 2; ++pass)
        for (const QColor& colour : {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 255, 0, 102)})
            EXPECT_EQ(drawn("star.fill", colour).pixelColor(12, 12), colour) << "pass " << pass;
}

// An unknown or empty name has no resource, yet painting it must leave more than 20 pixels
// covered, so that a wrong name is seen and not a blank.
TEST(SymbolIcons, AnUnknownNameDrawsAPlaceholder) {
    EXPECT_FALSE(SymbolIcons::resourceFor(u"no.such.symbol").has_value());
    EXPECT_GT(coveredPixels(drawn("no.such.symbol")), 20);
    EXPECT_GT(coveredPixels(drawn("")), 20);
}

}  // namespace
}  // namespace tarvi
