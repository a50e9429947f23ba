#include <gtest/gtest.h>

#include <utility>

#include <QApplication>
#include <QDialog>
#include <QTest>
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
        {"a window in the middle", QRect(100, 100, 1200, 800), QPoint(500, 350)},
        // Settings centres its frame over itself as it changes size: it must stay where it is.
        {"a window of the sheet's size", QRect(301, 201, 400, 300), QPoint(301, 201)},
        {"a window half off the left and top", QRect(-900, -700, 1200, 800), QPoint(0, 0)},
        {"a window half off the right and bottom", QRect(1300, 800, 1200, 800), QPoint(1200, 700)},
        {"a window smaller than the sheet", QRect(700, 450, 200, 100), QPoint(600, 350)},
    };
    for (const auto& [where, window, corner] : cases) EXPECT_EQ(SheetPlace::origin(window, sheet, screen), corner) << where;
    // Larger than the screen: its title bar, at the top-left, stays on it.
    EXPECT_EQ(SheetPlace::origin(QRect(100, 100, 1200, 800), QSize(2000, 1200), screen), QPoint(0, 0));
    // A screen that does not start at the origin (a panel above it, a second screen).
    EXPECT_EQ(SheetPlace::origin(QRect(1700, -50, 400, 300), sheet, QRect(1600, 30, 1280, 990)), QPoint(1700, 30));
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

// However its window is moved or sized, by its title bar, by the window manager or by another
// program, a sheet shown stays centred over it.
TEST(SheetPlace, AShownSheetGoesWhereItsWindowGoes) {
    // Whole on the test's screen of 800x600.
    QWidget window;
    window.setGeometry(100, 80, 400, 300);
    window.show();
    auto* sheet = new QDialog(&window);
    sheet->setFixedSize(200, 120);
    SheetPlace::keep(*sheet);
    sheet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    const std::pair<const char*, QRect> changes[] = {
        {"moved right and down", QRect(330, 250, 400, 300)},
        {"moved left and up", QRect(20, 10, 400, 300)},
        {"made larger", QRect(20, 10, 600, 500)},
    };
    for (const auto& [change, to] : changes) {
        window.setGeometry(to);
        QApplication::processEvents();
        EXPECT_EQ(sheet->geometry().center(), window.geometry().center()) << change;
    }
}

}  // namespace
}  // namespace tarvi
