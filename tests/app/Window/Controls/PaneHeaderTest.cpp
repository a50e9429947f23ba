/*
 * Checks a pane's header by its pixels, its child widgets and their places. The header keeps a
 * height of its own and shares its width between an optional back link, a title, an optional
 * subtitle and an optional trailing widget. When space runs out the title is the part that is cut.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QTest>

#include "app/Window/Controls/ElidedLabel.h"
#include "app/Window/Controls/IconButton.h"
#include "app/Window/Controls/PaneHeader.h"

namespace tarvi {
namespace {

TEST(PaneHeader, IsTheHeaderColourOverAHairlineAlongItsBottom) {
    PaneHeader header(QStringLiteral("Library"), QStringLiteral("12 clips"));
    header.resize(260, 40);
    const QImage picture = header.grab().toImage();
    // The header was asked for a height of 40 and keeps 28, so its last row, the hairline, is 27.
    ASSERT_EQ(picture.height(), 28);
    for (int x = 0; x < picture.width(); ++x) ASSERT_EQ(picture.pixelColor(x, 27), QColor(14, 14, 16)) << x;
    // The last of the three points lies directly above the hairline, so a line two pixels thick
    // would fail.
    for (const QPoint inside : {QPoint(2, 2), QPoint(250, 14), QPoint(130, 26)})
        EXPECT_EQ(picture.pixelColor(inside), QColor(43, 43, 47)) << inside.x() << "," << inside.y();
}

TEST(PaneHeader, BackLinkGoesBackAndNamesThePlaceInItsTooltip) {
    int went = 0;
    PaneHeader header(QStringLiteral("Clip 4"), std::nullopt, PaneHeader::Back{QStringLiteral("Source “A”"), [&went] { ++went; }});
    header.resize(300, 28);
    const auto links = header.findChildren<QAbstractButton*>();
    // The back link is the sole button here, as no trailing widget was given.
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0]->toolTip(), "Back to Source “A”");
    QTest::mouseClick(links[0], Qt::LeftButton);
    EXPECT_EQ(went, 1);
}

TEST(PaneHeader, ALongTitleIsCutInItsMiddleAndTrailingStaysWhole) {
    auto* trailing = new IconButton(QStringLiteral("sidebar.right"), false, QString(), {});
    const QString title = QStringLiteral("The beginning of a very long title that cannot fit into this pane at all, the end");
    PaneHeader header(title, std::nullopt, std::nullopt, trailing);
    header.resize(200, 28);
    header.show();
    const auto labels = header.findChildren<ElidedLabel*>();
    // The subtitle has a label too, even when none is given, so the title's label is told apart by
    // its text.
    const auto* shown = labels.front()->text() == title ? labels.front() : labels.back();
    const QString cut = shown->shownText();
    // The title is cut in the middle: both ends remain, with the ellipsis character between them.
    EXPECT_TRUE(cut.startsWith("The") && cut.endsWith("end") && cut.contains(QChar(0x2026))) << cut.toStdString();
    EXPECT_EQ(trailing->width(), 24);
    // The last pixel may be at 190 at most. A margin of 10 in a width of 200 puts it at 189.
    EXPECT_LE(trailing->geometry().right(), 200 - 10);
}

TEST(PaneHeader, ALongTitleGivesWayToTheWholeSubtitle) {
    const QString title = QStringLiteral("Clip C02 of “2024-05-11 14-03-22.mp4” in a window far too narrow");
    const QString length = QStringLiteral("15.0 s");
    PaneHeader header(title, length, std::nullopt, new IconButton(QStringLiteral("sidebar.right"), false, QString(), {}));
    header.resize(220, 28);
    header.show();
    const auto labels = header.findChildren<ElidedLabel*>();
    ASSERT_EQ(labels.size(), 2);
    // The subtitle is shown in full and the title is not, so the shortage falls on the title
    // alone.
    EXPECT_EQ(labels[1]->shownText(), length);
    EXPECT_NE(labels[0]->shownText(), title);
    EXPECT_LE(labels[0]->geometry().right(), labels[1]->x());
}

TEST(PaneHeader, SubtitleShowsOnlyWhenGiven) {
    PaneHeader header(QStringLiteral("Browser"));
    header.show();
    const auto labels = header.findChildren<ElidedLabel*>();
    // Both labels exist from the start; without a subtitle the second is merely hidden, so it can
    // be shown later without a new label.
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->x(), 10) << "without a back link the row starts with the title";
    EXPECT_FALSE(labels[1]->isVisible());
    header.setSubtitle(QStringLiteral("3 videos"));
    EXPECT_TRUE(labels[1]->isVisible());
    EXPECT_EQ(labels[1]->text(), "3 videos");
    header.setSubtitle(std::nullopt);
    EXPECT_FALSE(labels[1]->isVisible());
}

}  // namespace
}  // namespace tarvi
