/*
 * Checks when a line edit hands over its text: on Return and on losing the focus, but not on
 * gaining it or on being destroyed. The fixture attaches a callback that appends the field's text
 * to a list, so the tests compare the exact number and order of commits.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <vector>

#include "app/Support/GiveKeys.h"
#include "app/Window/Controls/CommitOnLeave.h"

namespace tarvi {
namespace {

// A shown window with a committing field and a plain one; commit notes the field's text.
class CommitOnLeaveTest : public testing::Test {
protected:
    void SetUp() override {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(field);
        column->addWidget(other);
        // Attached before the window is shown and given the keys, so focus changes from then on
        // are noticed.
        committing(*field, [this] { commits.push_back(field->text()); });
        window.show();
        giveKeysTo(window);
    }

    QWidget window;
    // Both fields are children of the window, which deletes them. The window must stay declared
    // above them because their initialisers use it.
    QLineEdit* field = new QLineEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
    std::vector<QString> commits;
};

TEST_F(CommitOnLeaveTest, ReturnAndLeavingEachCommit) {
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_TRUE(commits.empty()) << "gaining the focus commits nothing";
    QTest::keyClicks(field, "Intro");
    // Return commits and leaves the focus in the field, so the Tab that follows is a real leaving
    // and commits the same text a second time.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(commits, std::vector<QString>{"Intro"});
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(commits, (std::vector<QString>{"Intro", "Intro"}));
}

TEST_F(CommitOnLeaveTest, ClickingInAndOutWithoutTypingCommitsOnce) {
    // Setting the text from code must not commit: the single entry expected at the end comes from
    // leaving the field.
    field->setText("Title");
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(commits, std::vector<QString>{"Title"});
}

TEST_F(CommitOnLeaveTest, AFieldDestroyedWhileFocusedCommitsNothing) {
    // Its text is gone with it; the view that made it may be going too.
    auto doomed = std::make_unique<QLineEdit>(&window);
    bool committed = false;
    committing(*doomed, [&committed] { committed = true; });
    // A child added after its window was shown stays hidden until shown itself, and a hidden
    // widget cannot hold the focus.
    doomed->show();
    doomed->setFocus();
    ASSERT_TRUE(doomed->hasFocus());
    // Deleting the field also takes it out of the window's children, so the window does not delete
    // it again.
    doomed.reset();
    EXPECT_FALSE(committed);
}

}  // namespace
}  // namespace tarvi
