/*
 * Checks the inspector of a single shot: which rows it shows, what each choice writes to the shot
 * and which steps the history gains. The fixture puts the shot into the project, builds the editor
 * from it, opens the video and only then makes the view for the shot's id. The tests change the
 * shot through the editor or through the view's controls, then compare the rows, shot() and the
 * step names from steps().
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "FormRows.h"
#include "app/Editor/LookItems.h"
#include "app/Support/EditorHarness.h"
#include "app/Window/Controls/ThinSlider.h"
#include "app/Window/Inspector/ShotInspector.h"

namespace tarvi {
namespace {

// The first video open with one shot picked, its layout given.
class ShotInspectorTest : public testing::Test {
protected:
    // The shot is in the project before the editor exists, so adding it leaves no step; the tests
    // that compare the full list of steps count on that.
    static Project withShot(Shot::Layout layout) {
        Project project = smallProject();
        Look look;
        look.shots.push_back(Shot{.source = project.sources.at(0).id, .at = 2, .layout = layout});
        project.videos.at(0).look = look;
        return project;
    }

    explicit ShotInspectorTest(Shot::Layout layout = Shot::Layout::split) : harness(withShot(layout)) {
        editor.setOpenVideo(editor.project().videos.at(0).id);
        view = std::make_unique<ShotInspector>(editor, id);
    }

    // Looks the shot up anew on each call. It needs the video open, a look on it and the shot
    // still present, so it cannot be used after the shot is removed.
    const Shot& shot() const { return *LookItems::first(editor.video()->look->shots, id); }
    // The names run from the oldest step to the newest, so back() is the latest edit.
    std::vector<std::string> steps() const {
        std::vector<std::string> names;
        for (const auto& step : editor.history().past()) names.push_back(step.name);
        return names;
    }

    // The order of these members matters: editor refers into the harness, and id is read through
    // editor. The view comes last, so it is destroyed while the editor it works on still exists.
    EditorHarness harness;
    Editor& editor = *harness.editor;
    Uuid id = editor.project().videos.at(0).look->shots.at(0).id;
    std::unique_ptr<ShotInspector> view;
};

TEST_F(ShotInspectorTest, TheSplitRowShowsOnlyForTheSplitLayoutWithoutAPlaybook) {
    auto* split = formControl<SliderRow>(*view, "Split");
    ASSERT_NE(split, nullptr);
    // Unset: the source's framing split, 0.5 without framing.
    EXPECT_DOUBLE_EQ(split->displayed(), 0.5);
    // The shot's own split stays unset, so the row moves from 0.5 to the 0.6 of its source's
    // framing.
    editor.apply([&](Project& project) {
        project.sources.at(0).framing = Framing{.split = 0.6};
    });
    emit editor.projectChanged();
    EXPECT_DOUBLE_EQ(split->displayed(), 0.6);

    editor.changeShot(id, "Layout", [](Shot& shot) { shot.layout = Shot::Layout::face; });
    EXPECT_EQ(formField(*view, "Split"), nullptr);
    // The layout is split again, but a playbook is set as well, and that alone keeps the row away.
    editor.changeShot(id, "Layout", [](Shot& shot) {
        shot.layout = Shot::Layout::split;
        shot.playbook = "stock.layout.wide";
    });
    EXPECT_EQ(formField(*view, "Split"), nullptr);
    editor.changeShot(id, "Layout", [](Shot& shot) { shot.playbook.reset(); });
    // Compares pointers: the same row comes back, so one found earlier stays usable while it is
    // out of the form.
    EXPECT_EQ(formField(*view, "Split"), split);
}

TEST_F(ShotInspectorTest, TheNoneChoicesRemoveTheirFields) {
    // All three fields are given values first, so each choice below has something to remove and
    // makes a step of its own.
    editor.changeShot(id, "Set", [](Shot& shot) {
        shot.move = "push";
        shot.ease = "snap";
        shot.transition = "whip";
    });
    auto* move = formControl<QComboBox>(*view, "Move");
    EXPECT_EQ(move->currentText(), "Push");
    // Each row has its own word for an unset field. The row labelled "Comes In" records its step
    // as "Transition".
    const std::pair<const char*, const char*> rows[] = {{"Move", "None"}, {"Pace", "Smooth"}, {"Comes In", "Cut"}};
    for (const auto& [row, none] : rows) choose(*formControl<QComboBox>(*view, row), none);
    EXPECT_EQ(shot().move, std::nullopt);
    EXPECT_EQ(shot().ease, std::nullopt);
    EXPECT_EQ(shot().transition, std::nullopt);
    EXPECT_EQ(steps(), (std::vector<std::string>{"Set", "Move", "Pace", "Transition"}));
    // Writes out what is waiting to be saved, so the file read next holds the edits. An unset
    // transition is left out of the file, key and all.
    harness.saver->flush();
    EXPECT_EQ(harness.packageFile("project.json").find("\"transition\""), std::string::npos);
}

TEST_F(ShotInspectorTest, LayoutsAndLayoutPlaybooks) {
    auto* layout = formControl<QComboBox>(*view, "Layout");
    EXPECT_EQ(layout->currentText(), "Split");
    // Choosing the layout already shown records nothing.
    choose(*layout, "Split");
    EXPECT_TRUE(steps().empty());

    // A zoom other than the default shows that changing the layout leaves the shot's other fields
    // alone.
    editor.changeShot(id, "Set", [](Shot& shot) { shot.zoom = 2; });
    // "Wide" is a playbook offered among the layouts: choosing it sets playbook and version and
    // leaves the layout field at split. Choosing the plain layout "Content" below sets the field
    // and clears both.
    choose(*layout, "Wide");
    EXPECT_EQ(shot().layout, Shot::Layout::split);
    EXPECT_EQ(shot().playbook, "stock.layout.wide");
    EXPECT_EQ(shot().version, 1);
    EXPECT_EQ(shot().zoom, 2);
    EXPECT_EQ(layout->currentText(), "Wide");

    choose(*layout, "Content");
    EXPECT_EQ(shot().layout, Shot::Layout::content);
    EXPECT_EQ(shot().playbook, std::nullopt);
    EXPECT_EQ(shot().version, std::nullopt);
    EXPECT_EQ(steps(), (std::vector<std::string>{"Set", "Layout", "Layout"}));

    // A playbook the library no longer holds shows no choice; the other rows still work.
    editor.changeShot(id, "Gone", [](Shot& shot) { shot.playbook = "gone"; });
    EXPECT_EQ(layout->currentIndex(), -1);
    choose(*formControl<QComboBox>(*view, "Move"), "Drift");
    EXPECT_EQ(shot().move, "drift");
}

TEST_F(ShotInspectorTest, ASliderGestureIsOneStepAndRemoveRemoves) {
    auto* zoom = formControl<SliderRow>(*view, "Zoom");
    ASSERT_NE(zoom, nullptr);
    // The view is never shown, so sizes are set by hand; the slider's right end is then at x =
    // 140, where the drag finishes.
    zoom->resize(200, 20);
    ThinSlider& slider = zoom->thinSlider();
    slider.resize(140, slider.height());
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(5, 8));
    for (int x = 10; x <= 140; x += 10) QTest::mouseMove(&slider, QPoint(x, 8));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(140, 8));
    // The press, fourteen moves and the release make one step, and the right end gives the top
    // zoom of 3.
    EXPECT_EQ(steps(), std::vector<std::string>{"Zoom"});
    EXPECT_DOUBLE_EQ(shot().zoom, 3);

    for (auto* button : view->findChildren<QPushButton*>())
        if (button->text() == "Remove Shot") button->click();
    EXPECT_EQ(steps().back(), "Remove Shot");
    EXPECT_TRUE(editor.video()->look->shots.empty());
}

}  // namespace
}  // namespace tarvi
