#include <gtest/gtest.h>

#include <QDialog>
#include <QWidget>

#include "app/Window/Controls/SheetPlace.h"

namespace tarvi {
namespace {

TEST(SheetPlace, ASheetStandsCentredOverItsWindowAndWholeOnTheScreen) {
    const QRect screen(0, 0, 1600, 1000);
    const QSize sheet(400, 300);
    struct Case {
        const char* where;
        QRect window;
        QPoint corner;
    };
    const Case cases[] = {
        {"a window in the middle", QRect(100, 100, 1200, 800), QPoint(499, 349)},
        {"a window half off the left and top", QRect(-900, -700, 1200, 800), QPoint(0, 0)},
        {"a window half off the right and bottom", QRect(1300, 800, 1200, 800), QPoint(1200, 700)},
        {"a window smaller than the sheet", QRect(700, 450, 200, 100), QPoint(599, 349)},
    };
    for (const auto& [where, window, corner] : cases) EXPECT_EQ(SheetPlace::origin(window, sheet, screen), corner) << where;
    // Larger than the screen: its title bar, at the top-left, stays on it.
    EXPECT_EQ(SheetPlace::origin(QRect(100, 100, 1200, 800), QSize(2000, 1200), screen), QPoint(0, 0));
    // A screen that does not start at the origin (a panel above it, a second screen).
    EXPECT_EQ(SheetPlace::origin(QRect(1700, -50, 400, 300), sheet, QRect(1600, 30, 1280, 990)), QPoint(1699, 30));
}

// The sheet has its place before it is shown, so that its native window is made there and no
// window manager ever sees it at the screen's corner.
TEST(SheetPlace, ASheetKeptIsOverItsWindowBeforeItIsShown) {
    QWidget window;
    window.setGeometry(200, 150, 900, 700);
    window.show();
    auto* sheet = new QDialog(&window);
    sheet->setFixedSize(300, 200);
    SheetPlace::keep(*sheet);
    EXPECT_FALSE(sheet->testAttribute(Qt::WA_WState_Created));
    EXPECT_EQ(sheet->geometry().center(), window.geometry().center());
}

}  // namespace
}  // namespace tarvi
