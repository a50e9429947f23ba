#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "app/Support/EditorHarness.h"
#include "app/Window/Inspector/PickedInspector.h"

namespace tarvi {
namespace {

using Shown = PickedInspector::Shown;
using Choice = PickedInspector::Choice;

class PickedInspectorTest : public testing::Test {
protected:
    EditorHarness harness;
    Editor& editor = *harness.editor;
    const Project& project = editor.project();

    QStringList texts(const PickedInspector& view, bool buttons) const {
        QStringList found;
        if (buttons)
            for (auto* button : view.shownView().findChildren<QPushButton*>()) found << button->text();
        else if (auto* label = qobject_cast<QLabel*>(&view.shownView()))
            found << label->text();
        else
            for (auto* each : view.shownView().findChildren<QLabel*>()) found << each->text();
        return found;
    }
};

TEST_F(PickedInspectorTest, ChoosesByWhatIsFollowedHeldAndPicked) {
    PickedInspector view(editor);
    const Uuid first = project.clips.at(0).id;
    const Uuid second = project.clips.at(1).id;
    const Video& video = project.videos.at(0);
    const Uuid cut = video.cuts.at(0).id;
    const Uuid line = Uuid::random();
    const struct {
        Inspecting inspecting;
        std::vector<Uuid> picked;
        std::optional<Uuid> held;
        std::optional<Uuid> openVideo;
        std::optional<Pick> pick;
        Choice choice;
    } cases[] = {
        {Inspecting::browser, {first, second}, first, video.id, std::nullopt, {Shown::clips, std::nullopt}},
        // A picked clip that is gone: the held clip decides.
        {Inspecting::browser, {first, Uuid::random()}, second, video.id, std::nullopt, {Shown::clip, second}},
        // The timeline followed with a clip held: the pick, else the video.
        {Inspecting::timeline, {}, first, video.id, Pick::cut(cut), {Shown::footage, cut}},
        {Inspecting::timeline, {}, first, video.id, std::nullopt, {Shown::video, video.id}},
        // The browser holding nothing: the timeline pick shows.
        {Inspecting::browser, {}, std::nullopt, video.id, Pick::cut(cut), {Shown::footage, cut}},
        // A caption pick needs no open video; a shot that is not there falls to the video.
        {Inspecting::timeline, {}, std::nullopt, std::nullopt, Pick::caption(line, 1), {Shown::caption, line}},
        {Inspecting::timeline, {}, std::nullopt, video.id, Pick::shot(Uuid::random()), {Shown::video, video.id}},
        {Inspecting::timeline, {}, std::nullopt, std::nullopt, std::nullopt, {Shown::nothing, std::nullopt}},
    };
    for (const auto& each : cases) {
        editor.setInspecting(each.inspecting);
        editor.setPickedClips(each.picked);
        editor.setHeldClip(each.held);
        editor.setOpenVideo(each.openVideo);
        editor.setPicked(each.pick);
        EXPECT_EQ(view.choice(), each.choice) << static_cast<int>(each.choice.shown);
    }
    EXPECT_EQ(texts(view, false), QStringList{"Nothing picked"});
}

TEST_F(PickedInspectorTest, FootageOfACutWithoutACoveringClipOffersNoReveal) {
    Project changed = project;
    Video& video = changed.videos.at(0);
    video.cuts.at(0).source = Uuid::random();
    video.cuts.at(0).role = "hook";
    EditorHarness other(changed);
    other.editor->setInspecting(Inspecting::timeline);
    other.editor->setOpenVideo(video.id);
    other.editor->setPicked(Pick::cut(video.cuts.at(0).id));
    PickedInspector view(*other.editor);
    const QStringList labels = texts(view, false);
    EXPECT_TRUE(labels.contains("Missing"));
    EXPECT_FALSE(labels.contains("Clip"));
    EXPECT_TRUE(labels.contains("Role"));
    EXPECT_EQ(texts(view, true), QStringList{"Take Out Quiet Stretches"});
}

TEST_F(PickedInspectorTest, RevealSetsTheSidebarThenHolds) {
    PickedInspector view(editor);
    const Clip clip = project.clips.at(1);
    std::vector<std::string> order;
    QObject::connect(&editor, &Editor::sidebarChanged, [&] { order.push_back("sidebar"); });
    QObject::connect(&editor, &Editor::heldChanged, [&] { order.push_back("held"); });
    view.reveal(clip);
    EXPECT_EQ(editor.sidebar(), SidebarPick::ofSource(clip.source));
    ASSERT_NE(editor.held(), nullptr);
    EXPECT_EQ(editor.held()->id, clip.id);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), "sidebar");
}

}  // namespace
}  // namespace tarvi
