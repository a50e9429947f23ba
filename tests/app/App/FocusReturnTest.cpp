#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "app/App/FocusReturn.h"
#include "app/Support/GiveKeys.h"
#include "app/Window/Controls/KeysHome.h"
#include "app/Support/WaitFor.h"

namespace tarvi {
namespace {

// Two project windows and a sheet over the first, which had the keys last before the sheet went
// to the second and came back. The windows are given the keys at once where the editor would ask
// the window manager: without one nothing promises that a window asked for comes up.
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

    QWidget* activated = nullptr;
    FocusReturn focusReturn{[this](QWidget& window) {
        activated = &window;
        QApplication::setActiveWindow(&window);
    }};
    QWidget first;
    QWidget second;
    QDialog sheet{&first};
};

TEST_F(FocusReturnTest, AClosedSheetGivesTheKeysToItsOwnWindowNotToTheOneVisitedMeanwhile) {
    closeSheetHandingTheKeysTo(second);
    EXPECT_TRUE(waitFor([&] { return activated != nullptr; }));
    EXPECT_EQ(activated, &first);
}

TEST_F(FocusReturnTest, AWindowThatCameUpAsTheSheetClosedKeepsTheKeys) {
    sheet.hide();
    // What closing it asked for: a question of its own.
    QWidget asked;
    asked.show();
    QApplication::setActiveWindow(&asked);
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &asked);
    EXPECT_EQ(activated, nullptr);
}

// A window whose first stop is a button, then the place where its keys belong, then a list and a
// field, as a project window's toolbar comes before its panes. It is never put on the screen: the
// test makes it the active window itself, as the toolkit does when the window manager says so.
class HomeWindow : public QWidget, public KeysHome {
public:
    HomeWindow() {
        setAttribute(Qt::WA_DontShowOnScreen);
        auto* layout = new QVBoxLayout(this);
        for (QWidget* each : {static_cast<QWidget*>(button), home, list, static_cast<QWidget*>(field)}) layout->addWidget(each);
        home->setFocusPolicy(Qt::StrongFocus);
        list->setFocusPolicy(Qt::StrongFocus);
        show();
    }
    QWidget* keysHome() const override { return home; }

    QPushButton* button = new QPushButton(QStringLiteral("Sidebar"));
    QWidget* home = new QWidget;
    QWidget* list = new QWidget;
    QLineEdit* field = new QLineEdit;
};

class ControlReturnTest : public testing::Test {
protected:
    void TearDown() override { QApplication::setActiveWindow(nullptr); }
    // Gives the keys to the control, the window active, as the reason says.
    static void focus(QWidget& control, Qt::FocusReason reason) {
        QApplication::setActiveWindow(control.window());
        control.setFocus(reason);
        ASSERT_EQ(QApplication::focusWidget(), &control);
    }
    // The window loses the keys to another and gets them back.
    void visitElsewhereAndBack() {
        QApplication::setActiveWindow(&elsewhere);
        QApplication::setActiveWindow(&window);
    }

    FocusReturn focusReturn;
    HomeWindow window;
    QWidget elsewhere;
};

TEST_F(ControlReturnTest, AWindowActivatedWithNoControlToRestoreGivesTheKeysToItsHome) {
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(QApplication::focusWidget(), window.home);
}

TEST_F(ControlReturnTest, AControlReachedByTabKeepsTheKeysAcrossAVisitElsewhere) {
    focus(*window.button, Qt::TabFocusReason);
    elsewhere.setAttribute(Qt::WA_DontShowOnScreen);
    elsewhere.show();
    visitElsewhereAndBack();
    EXPECT_EQ(QApplication::focusWidget(), window.button);
}

TEST_F(ControlReturnTest, AnEditThatEndsGivesTheKeysBackToTheControlBeforeIt) {
    struct Case {
        const char* how;
        void (*end)(QLineEdit& field);
    };
    const Case cases[] = {{"hidden", [](QLineEdit& field) { field.hide(); }},
                          {"disabled", [](QLineEdit& field) { field.setEnabled(false); }},
                          {"deleted", [](QLineEdit& field) { delete &field; }}};
    for (const Case& each : cases) {
        HomeWindow editing;
        focus(*editing.list, Qt::MouseFocusReason);
        focus(*editing.field, Qt::OtherFocusReason);
        each.end(*editing.field);
        EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == editing.list; }, 5000)) << each.how;
    }
}

TEST_F(ControlReturnTest, AControlGoneWhileItsWindowWasInactiveIsReplacedByTheOneBefore) {
    focus(*window.list, Qt::MouseFocusReason);
    focus(*window.field, Qt::MouseFocusReason);
    elsewhere.setAttribute(Qt::WA_DontShowOnScreen);
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    delete window.field;
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(QApplication::focusWidget(), window.list);
}

}  // namespace
}  // namespace tarvi
