/*
 * Exercises a number that can be dragged or typed, with mouse and key events sent to a shown
 * window. The recorder supplies the value and notes each edit as "begin", the values written and
 * "end", so a test can tell one edit from several and a refused entry from one that wrote the old
 * value again. A drag writes as it moves, while a typed entry is written once, on Return or when
 * the field loses the focus.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QVBoxLayout>

#include <clocale>
#include <memory>
#include <optional>
#include <string>

#include "EditRecorder.h"
#include "app/Support/GiveKeys.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Controls/DraggedNumber.h"

namespace tarvi {
namespace {

// A shown window holding a number over 0...10 (step 0.1, "%.2f") and a second field to click
// into. The tests run under each locale: a decimal comma must never show up nor be needed.
class DraggedNumberTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Qt and the C library keep separate locales, so both are set, and before the number is
        // made. If the system lacks the C locale, setlocale changes nothing and the test still
        // runs with Qt's locale alone.
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
        std::setlocale(LC_NUMERIC, (std::string(GetParam()) + ".UTF-8").c_str());
        number = new DraggedNumber(recorder.binding(), {0, 10}, 0.1, QStringLiteral("%.2f"), recorder.editing(), &window);
        elsewhere = new QLineEdit(&window);
        auto* column = new QVBoxLayout(&window);
        column->addWidget(number);
        column->addWidget(elsewhere);
        window.show();
        giveKeysTo(window);
    }

    void TearDown() override {
        // Both locales hold for the whole process and would otherwise reach the tests that follow.
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_NUMERIC, "C");
    }

    // A click without movement opens the field. The assertions end only this helper, so a test
    // calling it carries on after a failure here.
    void startTyping() {
        QTest::mouseClick(number, Qt::LeftButton, {}, QPoint(20, 9));
        ASSERT_TRUE(number->typing());
        ASSERT_TRUE(number->field()->hasFocus());
    }

    // Declared before the window so that it outlives the number, whose binding and editing
    // callbacks point to this recorder.
    EditRecorder recorder{5, {}};
    QWidget window;
    DraggedNumber* number = nullptr;  // owned by the window
    QLineEdit* elsewhere = nullptr;
};

// Each pixel sideways counts one step of 0.1 from the press at x = 10. Moving to 30 gives 5 + 2 =
// 7, returning to 10 gives 5 again whatever the height, and -90 would give -5, which is held to 0.
TEST_P(DraggedNumberTest, ADragCountsFromItsStartAndStopsAtTheEnds) {
    EXPECT_EQ(number->shownText(), "5.00");
    QTest::mousePress(number, Qt::LeftButton, {}, QPoint(10, 9));
    QTest::mouseMove(number, QPoint(30, 9));
    EXPECT_DOUBLE_EQ(recorder.value, 7);
    EXPECT_EQ(number->shownText(), "7.00");
    QTest::mouseMove(number, QPoint(10, 12));
    EXPECT_DOUBLE_EQ(recorder.value, 5);
    QTest::mouseMove(number, QPoint(-90, 9));
    EXPECT_DOUBLE_EQ(recorder.value, 0);
    QTest::mouseRelease(number, Qt::LeftButton, {}, QPoint(-90, 9));
    EXPECT_EQ(recorder.heard, oneEdit({7, 5, 0}));
    EXPECT_FALSE(number->typing());
}

// The drag remembers the 5 it started from: 30 pixels give 5 + 3 = 8. Had it counted on from the 9
// set in between, the last 20 pixels would have led past 8.
TEST_P(DraggedNumberTest, ADragKeepsWorkingFromItsStartWhenTheValueChangesElsewhere) {
    QTest::mousePress(number, Qt::LeftButton, {}, QPoint(10, 9));
    QTest::mouseMove(number, QPoint(20, 9));
    recorder.value = 9;
    QTest::mouseMove(number, QPoint(40, 9));
    EXPECT_DOUBLE_EQ(recorder.value, 8);
}

TEST_P(DraggedNumberTest, AMoveUnderTwoPixelsIsAClickThatOpensTheFieldUnchanged) {
    QTest::mousePress(number, Qt::LeftButton, {}, QPoint(10, 9));
    QTest::mouseMove(number, QPoint(11, 10));
    QTest::mouseRelease(number, Qt::LeftButton, {}, QPoint(11, 10));
    EXPECT_TRUE(number->typing());
    EXPECT_TRUE(number->field()->isVisible());
    EXPECT_EQ(number->field()->text(), "5.00");
    EXPECT_DOUBLE_EQ(recorder.value, 5);
    // Not even a "begin" is heard, so a plain click leaves no empty edit behind.
    EXPECT_TRUE(recorder.heard.empty());
}

TEST_P(DraggedNumberTest, ReturnTakesATypedNumberHeldToTheRange) {
    // Spaces and tabs around a number are ignored, and a number outside 0 to 10 is held to the
    // nearer end. A comma is refused under both locales, even as a thousands mark. An entry
    // without a value is dropped: the field closes and the old number stays.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {" 12.5 ", 10.0}, {"1e-2", 0.01}, {"\t3.25\t", 3.25}, {"-4", 0.0}, {"+6", 6.0},
        {"abc", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}, {"12,5", std::nullopt},
        {"1,000", std::nullopt}, {"", std::nullopt}, {"2 5", std::nullopt},
    };
    for (const auto& [typed, taken] : cases) {
        // Assigned in place, because the number's callbacks hold this recorder's address. Each
        // case thus starts again from 5 with an empty list.
        recorder = {5, {}};
        startTyping();
        number->field()->setText(QString::fromUtf8(typed));
        QTest::keyClick(number->field(), Qt::Key_Return);
        EXPECT_FALSE(number->typing()) << typed;
        EXPECT_FALSE(number->field()->isVisible()) << typed;
        if (taken) {
            EXPECT_EQ(recorder.heard, oneEdit({*taken})) << typed;
        } else {
            EXPECT_TRUE(recorder.heard.empty()) << typed;
            EXPECT_EQ(number->shownText(), "5.00") << typed;
        }
    }
}

TEST_P(DraggedNumberTest, ReachedByTabReturnOpensTheFieldAndTheKeysComeBackWithTheEntry) {
    EXPECT_EQ(number->focusPolicy() & Qt::TabFocus, Qt::TabFocus) << "Tab passes the number by";
    number->setFocus(Qt::TabFocusReason);
    QTest::keyClick(number, Qt::Key_Return);
    ASSERT_TRUE(number->typing());
    ASSERT_TRUE(number->field()->hasFocus());
    // The old text is selected when the field opens, so the 7 replaces "5.00" and is not added to
    // it.
    QTest::keyClicks(number->field(), "7");
    QTest::keyClick(number->field(), Qt::Key_Return);
    EXPECT_EQ(recorder.heard, oneEdit({7}));
    EXPECT_FALSE(number->typing()) << "the Return that took the entry opened the field again";
    EXPECT_TRUE(waitFor([this] { return number->hasFocus(); })) << "the keys went nowhere once the entry was taken";
}

TEST_P(DraggedNumberTest, TypedKeysAreTakenOnceOnReturn) {
    startTyping();
    QTest::keyClicks(number->field(), "2.5");  // replaces the selected old value
    QTest::keyClick(number->field(), Qt::Key_Return);
    // The entry was already taken by Return, so moving the focus on must not write it again.
    elsewhere->setFocus();
    EXPECT_EQ(recorder.heard, oneEdit({2.5}));
    EXPECT_EQ(number->shownText(), "2.50");
}

TEST_P(DraggedNumberTest, ClicksBesideTheOpenFieldKeepTheTypedText) {
    startTyping();
    number->field()->setText("3");
    // x = 2 is on the number but beside its field. The click must neither close the field nor
    // start a new edit.
    QTest::mouseClick(number, Qt::LeftButton, {}, QPoint(2, 9));
    EXPECT_TRUE(number->typing());
    EXPECT_EQ(number->field()->text(), "3");
    EXPECT_TRUE(recorder.heard.empty());
}

TEST_P(DraggedNumberTest, ClickingElsewhereTakesTheEntryAsReturnDoes) {
    startTyping();
    number->field()->setText("8");
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    EXPECT_TRUE(elsewhere->hasFocus());
    EXPECT_FALSE(number->typing());
    EXPECT_EQ(recorder.heard, oneEdit({8}));
}

TEST_P(DraggedNumberTest, DestroyedWhileTypingItTakesNoEntry) {
    startTyping();
    number->field()->setText("7");
    // Takes the number from the window, which drops a child that is deleted early. The fixture's
    // pointer is cleared so that it does not dangle.
    std::unique_ptr<DraggedNumber> doomed(number);
    number = nullptr;
    doomed.reset();
    EXPECT_TRUE(recorder.heard.empty());
}

// One locale writes a decimal point and the other a decimal comma; each test above runs once under
// each.
INSTANTIATE_TEST_SUITE_P(Locales, DraggedNumberTest, testing::Values("en_US", "de_DE"));

}  // namespace
}  // namespace tarvi
