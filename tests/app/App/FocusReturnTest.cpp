#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include "app/App/FocusReturn.h"
#include "app/Support/GiveKeys.h"
#include "app/Support/WaitFor.h"

namespace tarvi {
namespace {

// Two project windows and a sheet over the first, which had the keys last before the sheet went
// to the second and came back.
class FocusReturnTest : public testing::Test {
protected:
    void SetUp() override {
        first.show();
        second.show();
        sheet.setWindowModality(Qt::WindowModal);
        sheet.show();
        for (QWidget* visited : {&first, static_cast<QWidget*>(&sheet), &second, static_cast<QWidget*>(&sheet)})
            giveKeysTo(*visited);
    }
    // The sheet closes, and before anything else happens the keys go to the window given, as a
    // window manager hands them on.
    void closeSheetHandingTheKeysTo(QWidget& to) {
        sheet.hide();
        QApplication::setActiveWindow(&to);
    }

    FocusReturn focusReturn;
    QWidget first;
    QWidget second;
    QDialog sheet{&first};
};

TEST_F(FocusReturnTest, AClosedSheetGivesTheKeysToItsOwnWindowNotToTheOneVisitedMeanwhile) {
    closeSheetHandingTheKeysTo(second);
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &first; }));
}

TEST_F(FocusReturnTest, AWindowThatCameUpAsTheSheetClosedKeepsTheKeys) {
    sheet.hide();
    // What closing it asked for: a question of its own.
    QWidget asked;
    asked.show();
    QApplication::setActiveWindow(&asked);
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &asked);
}

}  // namespace
}  // namespace tarvi
