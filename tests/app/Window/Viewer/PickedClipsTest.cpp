/*
 * Builds the panel for several picked clips over a harness project of seven ten-second clips, then
 * checks its stills, labels, buttons and layout. The tests find the panel's parts by searching its
 * child widgets for exact texts or tooltips, so rewording a label in the panel breaks them. Most
 * of them make the panel directly and never show it; the last opens a whole project window and
 * measures real geometry. Key bindings live in a shared object that outlasts a test, so the
 * fixture resets them on the way out.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/Editor/Keys.h"
#include "app/Support/EditorHarness.h"
#include "app/Support/WheelNotch.h"
#include "app/Window/Controls/RowStill.h"
#include "app/Window/ProjectWindowController.h"
#include "app/Window/Viewer/PickedClips.h"
#include "app/Window/Viewer/SourceViewer.h"
#include "app/Window/Viewer/TransportBar.h"

namespace tarvi {
namespace {

// Seven clips numbered 1 … 7 on the first source, 10 s each.
Project sevenClips() {
    Project project = smallProject();
    project.clips.clear();
    for (int i = 0; i < 7; ++i) {
        Clip clip;
        clip.number = i + 1;
        clip.source = project.sources[0].id;
        clip.start = 10.0 * i;
        clip.end = 10.0 * i + 10;
        project.clips.push_back(clip);
    }
    // The third clip gets a number that differs from its position, so a test can tell a tag made
    // from the clip's number from one made from its index.
    project.clips[2].number = 12;
    return project;
}

class PickedClipsTest : public ::testing::Test {
protected:
    // The bindings are shared by the whole process. Without this reset, a test that rebinds a key
    // would change the button labels that later tests look for, such as "Insert (W)".
    ~PickedClipsTest() override { Keys::shared().setBindings({}); }

    // Copies clips from the front of the project. The count must not exceed the number of clips,
    // since the end iterator is not checked.
    std::vector<Clip> first(std::size_t count) const {
        const auto& clips = editor.project().clips;
        return {clips.begin(), clips.begin() + static_cast<std::ptrdiff_t>(count)};
    }
    int shownStills(const PickedClips& panel) const {
        int shown = 0;
        // The panel itself is usually not shown here, so isVisible would be false for its
        // children. isVisibleTo asks whether a child would show if the panel did.
        for (const RowStill* still : panel.findChildren<RowStill*>()) shown += still->isVisibleTo(&panel) ? 1 : 0;
        return shown;
    }
    // Skips hidden labels, so a label that still holds its old text after being hidden counts as
    // absent. Returns null when nothing matches.
    QLabel* labelWith(const PickedClips& panel, const QString& text) const {
        for (QLabel* label : panel.findChildren<QLabel*>())
            if (label->text() == text && label->isVisibleTo(&panel)) return label;
        return nullptr;
    }
    // Matches the tooltip as well as the text, so a button is found whichever of the two carries
    // the wording. Hidden buttons are found too.
    QPushButton* button(const PickedClips& panel, const QString& text) const {
        for (QPushButton* each : panel.findChildren<QPushButton*>())
            if (each->text() == text || each->toolTip() == text) return each;
        return nullptr;
    }

    EditorHarness harness{sevenClips()};
    Editor& editor = *harness.editor;
};

TEST_F(PickedClipsTest, SixStillsAtMostThenHowManyMore) {
    PickedClips panel(editor, first(7));
    EXPECT_EQ(shownStills(panel), 6);
    // Seven clips less the six stills shown leaves one. Their total is 7 × 10 = 70 s, written
    // 1:10; totals below a minute are written in seconds with one decimal, as further down.
    EXPECT_NE(labelWith(panel, "+1"), nullptr);
    EXPECT_NE(labelWith(panel, "7 clips picked"), nullptr);
    EXPECT_NE(labelWith(panel, "1:10 together, in the order you clicked them"), nullptr);

    // The same panel is given new clips, so this also checks that stills and labels from the
    // earlier, longer list go away.
    panel.setClips(first(6));
    EXPECT_EQ(shownStills(panel), 6);
    EXPECT_EQ(labelWith(panel, "+0"), nullptr);

    panel.setClips(first(2));
    EXPECT_EQ(shownStills(panel), 2);
    EXPECT_NE(labelWith(panel, "20.0 s together, in the order you clicked them"), nullptr);
}

TEST_F(PickedClipsTest, TheCopiedPromptNamesTheTagsInPickedOrder) {
    const auto& clips = editor.project().clips;
    // Picked as third then first, against both project order and number order. A prompt that
    // sorted the clips would give C01 before C12.
    PickedClips panel(editor, {clips[2], clips[0]});
    button(panel, "Copy Prompt for “Describe Clips”")->click();
    ASSERT_EQ(harness.ui.clipboard.size(), 1u);
    EXPECT_TRUE(harness.ui.clipboard[0].contains("C12, C01")) << harness.ui.clipboard[0].toStdString();
    EXPECT_EQ(editor.toast(), "Copied the prompt for “Describe Clips”");
}

TEST_F(PickedClipsTest, ButtonsActOnThePickedClips) {
    const auto& clips = editor.project().clips;
    // The editor's picked ids and the panel's clips are set separately here, so both must name the
    // same two clips.
    editor.setPickedClips({clips[0].id, clips[1].id});
    PickedClips panel(editor, first(2));
    button(panel, "Favourite")->click();
    EXPECT_EQ(editor.project().clips[0].rating, 1);
    EXPECT_EQ(editor.project().clips[1].rating, 1);
    // Counted just before the click, so the check is for one new cut per picked clip whatever the
    // video held at the start.
    const std::size_t before = editor.video()->cuts.size();
    button(panel, "Add to End (E)")->click();
    EXPECT_EQ(editor.video()->cuts.size(), before + 2);
}

TEST_F(PickedClipsTest, KeysFollowTheBindingsAtOnce) {
    PickedClips panel(editor, first(2));
    // The bindings change after the panel is built and nothing else is called on it, so the button
    // must relabel itself.
    Keys::shared().setBindings({{"insert", "space"}});
    EXPECT_NE(button(panel, "Insert (Space)"), nullptr);
}

// On a laptop's screen the source viewer is short, and keeps its transport under the picture
// area. Two clips picked there, the panel's parts still stand one under another in their order
// (the stills, the count, the total, the two rows of buttons), none over another, each inside the
// panel and every text whole; where the area is too short for them the panel scrolls, and the
// wheel over its buttons brings the last row into view without changing anything.
TEST_F(PickedClipsTest, OnALaptopsScreenThePartsStandOneUnderAnotherWhole) {
    const auto& clips = editor.project().clips;
    // Project windows on 1366 × 768 and 1280 × 720 screens, less the window's title bar; the
    // second is held at the window's least height.
    for (const QSize window : {QSize(1366, 736), QSize(1280, 700)}) {
        const std::string what = std::to_string(window.width()) + "x" + std::to_string(window.height());
        ProjectWindowController frame(editor, harness.clock, harness.preferences);
        // Drops the window's explicit minimum size, which would otherwise hold resize to something
        // larger than the size under test.
        frame.setMinimumSize(0, 0);
        frame.resize(window);
        frame.show();
        editor.setPickedClips({clips[0].id, clips[1].id});
        // Layout runs from posted events, so the positions measured below are not settled until
        // these are processed.
        QApplication::processEvents();
        const SourceViewer& viewer = *frame.findChild<SourceViewer*>();
        PickedClips* panel = viewer.pickedClips();
        ASSERT_NE(panel, nullptr) << what;
        ASSERT_TRUE(panel->isVisible()) << what;
        ASSERT_TRUE(viewer.transport().isVisible()) << what;
        EXPECT_LT(viewer.pictureArea().geometry().bottom(), viewer.transport().geometry().top()) << what;

        // The parts from top to bottom, each the box round the widgets it is made of.
        const auto box = [panel](const std::vector<QWidget*>& widgets) {
            QRect round;
            for (const QWidget* widget : widgets)
                if (widget && widget->isVisibleTo(panel)) round |= QRect(widget->mapTo(panel, QPoint(0, 0)), widget->size());
            return round;
        };
        std::vector<QWidget*> stills;
        for (RowStill* still : panel->findChildren<RowStill*>()) stills.push_back(still);
        QPushButton* firstButton = button(*panel, "Add to End (E)");
        const std::vector<std::pair<const char*, QRect>> parts{
            {"stills", box(stills)},
            {"count", box({labelWith(*panel, "2 clips picked")})},
            {"total", box({labelWith(*panel, "20.0 s together, in the order you clicked them")})},
            {"first buttons", box({firstButton, button(*panel, "Insert (W)"), button(*panel, "New Video")})},
            {"second buttons", box({button(*panel, "Favourite"), button(*panel, "Describe…"),
                                    button(*panel, "Copy Prompt for “Describe Clips”")})},
        };
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const auto& [name, rect] = parts[i];
            EXPECT_FALSE(rect.isEmpty()) << what << " " << name;
            EXPECT_TRUE(panel->rect().contains(rect)) << what << " " << name;
            if (i == 0) continue;
            // QRect's bottom is its last row of pixels, top + height − 1. Parts that touch without
            // overlapping therefore pass the strict comparison.
            EXPECT_LT(parts[i - 1].second.bottom(), rect.top()) << what << " " << parts[i - 1].first << " over " << name;
        }
        for (const QLabel* label : {labelWith(*panel, "2 clips picked"),
                                    labelWith(*panel, "20.0 s together, in the order you clicked them")}) {
            // The size the text needs on one line in the label's own font. A smaller label would
            // cut it off.
            const QSize whole = label->fontMetrics().size(0, label->text());
            EXPECT_GE(label->width(), whole.width()) << what << " " << label->text().toStdString();
            EXPECT_GE(label->height(), whole.height()) << what << " " << label->text().toStdString();
        }
        for (const QPushButton* each : panel->findChildren<QPushButton*>()) {
            EXPECT_GE(each->width(), each->sizeHint().width()) << what << " " << each->text().toStdString();
            EXPECT_GE(each->height(), each->sizeHint().height()) << what << " " << each->text().toStdString();
        }

        // What shows the panel: the part of it in view.
        const QWidget& shower = *panel->parentWidget();
        // The part was measured in panel coordinates, which scrolling leaves alone. Mapping it to
        // the parent on each call makes the answer follow the scroll position.
        const auto inView = [&] {
            const QRect last = parts.back().second;
            return shower.rect().contains(QRect(panel->mapTo(&shower, last.topLeft()), last.size()));
        };
        const Project before = editor.project();
        // Turns the wheel just until the last row is in view, and not at all where everything
        // fits. The limit of 20 notches ends the loop if the panel does not scroll.
        for (int notch = 0; notch < 20 && !inView(); ++notch) turnTheWheelOver(*firstButton);
        EXPECT_TRUE(inView()) << what << " the last row of buttons is out of reach";
        EXPECT_EQ(editor.project(), before) << what << " the wheel changed the project";
        // Both window sizes share one editor, so the picked clips are cleared before the next
        // window opens.
        editor.setPickedClips({});
    }
}

}  // namespace
}  // namespace tarvi
