/*
 * Checks the row that edits one playbook parameter held as text: the range a number is shown over,
 * and what each kind of control hands back. The tests build rows through the fixture's row(), work
 * the child control as a user would, and compare heard, the log both callbacks write to. A live
 * value is logged with the suffix " live", a final one bare and the end of editing as "done", so a
 * single vector proves values, order and count together.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <limits>

#include "app/Editor/LookEditorTest.h"
#include "app/Support/GiveKeys.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Controls/DraggedNumber.h"
#include "app/Window/Inspector/ParamRow.h"
#include "app/Window/Inspector/SliderRow.h"

namespace tarvi {
namespace {

class ParamRowTest : public LookEditorTest {
protected:
    // Both callbacks capture the fixture, so a row must not outlive the test that made it.
    std::unique_ptr<ParamRow> row(Playbook::Param param, const std::string& value) {
        return std::make_unique<ParamRow>(
            editor, "key", std::move(param), value,
            [this](const std::string& handed, bool live) { heard.push_back(handed + (live ? " live" : "")); },
            [this] { heard.push_back("done"); });
    }
    std::vector<std::string> heard;
};

TEST_F(ParamRowTest, NumbersShowTheirValueOverARangeThatHoldsIt) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Without bounds the range is 0 to 1, stretched to take in the value: 2.5 gives 0 to 2.5,
    // while 0.4 leaves 0 to 1. Bounds that are set stay as they are even when the value lies
    // outside, as 7 does over 1 to 3. Text that is no number shows the lower bound, or 0 without
    // one.
    const struct {
        std::optional<double> min, max;
        const char* value;
        ParamRow::NumberShown shown;
    } cases[] = {
        {{}, {}, "2.5", {2.5, {0, 2.5}}},
        {{}, {}, "0.4", {0.4, {0, 1}}},
        {1, 3, "7", {7, {1, 3}}},
        {1, {}, "abc", {1, {1, 1}}},
        {{}, {}, "", {0, {0, 1}}},
        // Not finite: unreadable values and unset bounds.
        {{}, {}, "nan", {0, {0, 1}}},
        {{}, {}, "inf", {0, {0, 1}}},
        {{}, {}, "1e999", {0, {0, 1}}},
        {-inf, inf, "0.5", {0.5, {0, 1}}},
        // A lower bound above the upper one: the row still shows.
        {5, {}, "2", {2, {5, 2}}},
    };
    for (const auto& each : cases) {
        const Playbook::Param param{.type = "number", .min = each.min, .max = each.max};
        EXPECT_EQ(ParamRow::number(param, each.value), each.shown) << each.value;
    }
}

TEST_F(ParamRowTest, ANumberIsHandedOverInItsShortestFormOnce) {
    auto shown = row({.type = "number"}, "2.5");
    auto* number = shown->findChild<SliderRow*>();
    ASSERT_NE(number, nullptr);
    shown->show();
    // The click opens the typing field that the next lines fill.
    QTest::mouseClick(&number->number(), Qt::LeftButton, {}, QPoint(20, 9));
    number->number().field()->setText("1");
    QTest::keyClick(number->number().field(), Qt::Key_Return);
    // The typed "1" comes back as "1.0". A vector of one entry also rules out a live value or a
    // "done" beside it.
    EXPECT_EQ(heard, std::vector<std::string>{"1.0"});
}

TEST_F(ParamRowTest, TogglesAreOnOnlyForTrue) {
    const std::pair<const char*, bool> cases[] = {{"true", true}, {"True", false}, {"1", false}, {"", false}};
    // The temporary row lives until the end of the full expression, so its check box is still
    // there when isChecked() reads it.
    for (const auto& [value, on] : cases) EXPECT_EQ(row({.type = "toggle"}, value)->findChild<QCheckBox*>()->isChecked(), on);
    auto off = row({.type = "toggle"}, "True");
    // "True" counts as off, so one click switches on and hands over the lower-case "true".
    off->findChild<QCheckBox*>()->click();
    EXPECT_EQ(heard, std::vector<std::string>{"true"});
}

TEST_F(ParamRowTest, MediaIsChosenThroughThePanelAndKeptInThePackage) {
    EXPECT_EQ(row({.type = "media"}, "")->findChild<QPushButton*>()->text(), "Choose…");
    EXPECT_EQ(row({.type = "media"}, "media/pictures/dog.png")->findChild<QPushButton*>()->text(), "dog.png");
    auto media = row({.type = "media"}, "");
    // The answer has to be in place before the click, which is what asks for a file.
    h.ui.openAnswer = {chosen("cat.png", "picture")};
    media->findChild<QPushButton*>()->click();
    ASSERT_EQ(h.ui.openRequests.size(), 1u);
    EXPECT_TRUE(h.ui.openRequests.front().extensions.contains("png"));
    // Kept in the package on a worker, then handed to the row.
    ASSERT_TRUE(waitFor([&] { return heard.size() == 1u; }));
    EXPECT_NE(heard.front().find("cat"), std::string::npos);
    // An empty answer hands over nothing, so heard keeps its single entry.
    h.ui.openAnswer = {};
    media->findChild<QPushButton*>()->click();
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(ParamRowTest, OtherTypesTypeLiveAndEndOnReturnAndLeaving) {
    for (const char* type : {"color", "", "text"}) {
        heard.clear();
        QWidget window;
        auto shown = row({.type = type, .label = ""}, "");
        // The row now has two owners, the unique_ptr and the window. It is declared after the
        // window and so destroyed first, which takes it off the window's children; the other order
        // would delete it twice.
        shown->setParent(&window);
        auto* elsewhere = new QLineEdit(&window);
        window.show();
        giveKeysTo(window);
        EXPECT_EQ(shown->label(), "");
        auto* field = shown->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr) << type;
        field->setFocus();
        QTest::keyClicks(field, "abc");
        QTest::keyClick(field, Qt::Key_Return);
        elsewhere->setFocus();
        // Return gives the first "done" and the move of focus the second, though no text changed
        // in between.
        EXPECT_EQ(heard, (std::vector<std::string>{"a live", "ab live", "abc live", "done", "done"})) << type;
    }
}

}  // namespace
}  // namespace tarvi
