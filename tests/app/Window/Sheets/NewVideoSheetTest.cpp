/*
 * Drives the new video sheet through its radio buttons and keys, then checks what reached the
 * editor. Sheets are built afresh because the aspect they open on is read back from the editor's
 * last used one. Return should add a video and close the sheet; Escape should close it and leave
 * both the history and the last aspect as they were.
 */
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

#include "app/Support/EditorHarness.h"
#include "app/Window/Sheets/NewVideoSheet.h"

namespace tarvi {
namespace {

class NewVideoSheetTest : public ::testing::Test {
protected:
    EditorHarness harness;
    Editor& editor = *harness.editor;
    // Counts runs of the close callback. The callback captures the fixture, so a sheet must not
    // outlive it.
    int closed = 0;

    std::unique_ptr<NewVideoSheet> sheet() {
        auto made = std::make_unique<NewVideoSheet>(editor);
        made->setCloseSheet({[this] { ++closed; }});
        made->show();
        return made;
    }
    // A label that matches no button clicks nothing and raises no failure; a typo shows up later,
    // as a wrong aspect.
    static void pick(NewVideoSheet& sheet, const QString& label) {
        for (auto* choice : sheet.findChildren<QRadioButton*>())
            if (choice->text() == label) choice->click();
    }
    static QString checked(NewVideoSheet& sheet) {
        for (auto* choice : sheet.findChildren<QRadioButton*>())
            if (choice->isChecked()) return choice->text();
        return {};
    }
};

TEST_F(NewVideoSheetTest, OpensOnTheAspectUsedLast) {
    EXPECT_EQ(checked(*sheet()), "Vertical 9:16");
    // A stored name that is no aspect must give the same vertical choice as a fresh harness, not
    // an empty one.
    harness.preferences.set("lastAspect", "not an aspect");
    EXPECT_EQ(checked(*sheet()), "Vertical 9:16");
    editor.setLastAspect(Video::Aspect::portrait);
    EXPECT_EQ(checked(*sheet()), "Portrait 4:5");
}

TEST_F(NewVideoSheetTest, CreateTwiceMakesTwoUntitledVideos) {
    const std::size_t before = editor.project().videos.size();
    // Starts on another page, so that ending on the videos page proves that creating made the
    // switch.
    editor.setSidebar(SidebarPick::of(SidebarPick::Kind::clips));
    for (int i = 0; i < 2; ++i) {
        auto shown = sheet();
        pick(*shown, "Square 1:1");
        QTest::keyClick(shown.get(), Qt::Key_Return);
    }
    EXPECT_EQ(closed, 2);
    const auto& videos = editor.project().videos;
    ASSERT_EQ(videos.size(), before + 2);
    for (std::size_t i = before; i < videos.size(); ++i) {
        EXPECT_EQ(videos[i].title, "Untitled Video");
        EXPECT_EQ(videos[i].aspect, Video::Aspect::square);
        // Numbers count from 1 across the project: with 2 videos before, indexes 2 and 3 must
        // carry 3 and 4.
        EXPECT_EQ(videos[i].number, static_cast<std::int64_t>(i + 1));
    }
    EXPECT_EQ(editor.openVideo(), videos.back().id);
    EXPECT_EQ(editor.sidebar(), SidebarPick::of(SidebarPick::Kind::videos));
    EXPECT_EQ(editor.lastAspect(), Video::Aspect::square);
    // After a square video, the next sheet opens on square.
    EXPECT_EQ(checked(*sheet()), "Square 1:1");
}

TEST_F(NewVideoSheetTest, EscapeMakesNothingAndKeepsTheLastAspect) {
    auto shown = sheet();
    pick(*shown, "Horizontal 16:9");
    QTest::keyClick(shown.get(), Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(editor.history().past().empty());
    EXPECT_EQ(editor.lastAspect(), Video::Aspect::vertical);
}

}  // namespace
}  // namespace tarvi
