/*
 * Checks which inspector is shown for the editor's current state, and what some of those
 * inspectors contain. The tests set that state on the harness's Editor: what is followed, the
 * picked clips, the held clip, the open video and the timeline pick. They then read the decision
 * from PickedInspector::choice(), or search the widgets under shownView(). The fixtures keep
 * references into the editor's project, so an edit made through apply() is seen by later reads.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "FormRows.h"
#include "app/Support/EditorHarness.h"
#include "app/Window/Inspector/PickedInspector.h"

namespace tarvi {
namespace {

using Shown = PickedInspector::Shown;
using Choice = PickedInspector::Choice;

class PickedInspectorTest : public testing::Test {
protected:
    // The harness is declared first because the two references below are bound to what it owns,
    // and members are initialised in the order of declaration.
    EditorHarness harness;
    Editor& editor = *harness.editor;
    const Project& project = editor.project();

    // Gives the button texts or the label texts of the shown view. findChildren() searches only
    // below a widget, so a view that is itself a QLabel has its own text read directly; otherwise
    // it would give an empty list.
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
    // This id belongs to no caption in the project, yet the caption row below expects it back, so
    // a caption pick is taken without being looked up.
    const Uuid line = Uuid::random();
    // The first row has two picked clips that both exist, which gives the clips choice without an
    // id, although one of them is also held. When one of the two is unknown, a single clip is left
    // and the held one is shown, even though the clip still picked is another.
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
    // Every round sets all five parts of the state, so nothing carries over from the row before.
    for (const auto& each : cases) {
        editor.setInspecting(each.inspecting);
        editor.setPickedClips(each.picked);
        editor.setHeldClip(each.held);
        editor.setOpenVideo(each.openVideo);
        editor.setPicked(each.pick);
        EXPECT_EQ(view.choice(), each.choice) << static_cast<int>(each.choice.shown);
    }
    // Relies on the last row of the table having left the editor with nothing to show; a row added
    // after it would change this text.
    EXPECT_EQ(texts(view, false), QStringList{"Nothing picked"});
}

// The open video's look holds one item of each kind, and its second cut is generated.
class PickedLookTest : public PickedInspectorTest {
protected:
    // Puts the look in through apply() and then follows the timeline with the video open, which
    // the picks in these tests need. The items are given no ids here, so the tests read them back
    // through look().
    PickedLookTest() {
        const Uuid source = project.sources.at(0).id;
        Look look;
        look.shots = {Shot{.source = source, .at = 1}};
        look.overlays = {Overlay{.playbook = "stock.hearts", .version = 1, .source = source, .at = 1, .length = 2}};
        look.sounds = {SoundCue{.file = "/nowhere/pop.wav", .source = source, .at = 1}};
        look.music = {SoundCue{.file = "/nowhere/song.mp3", .source = source, .at = 0}};
        editor.apply([&](Project& changed) {
            Video& video = changed.videos.at(0);
            video.look = look;
            video.cuts.at(1).generator = Generator{.playbook = "stock.generator.title", .version = 1};
        });
        editor.setInspecting(Inspecting::timeline);
        editor.setOpenVideo(video().id);
    }
    const Video& video() const { return project.videos.at(0); }
    // Dereferences the optional, so it may only be called once the constructor has set the look.
    const Look& look() const { return *video().look; }
};

TEST_F(PickedLookTest, EachKindOfTimelinePickHasItsOwnInspector) {
    PickedInspector view(editor);
    const Uuid sound = look().sounds.at(0).id;
    const Uuid song = look().music.at(0).id;
    // What is shown when a pick's id is not found: the open video, not an empty view.
    const Choice theVideo{Shown::video, video().id};
    const struct {
        Pick pick;
        Choice choice;
    } cases[] = {
        {Pick::cut(video().cuts.at(0).id), {Shown::footage, video().cuts.at(0).id}},
        {Pick::cut(video().cuts.at(1).id), {Shown::generator, video().cuts.at(1).id}},
        {Pick::shot(look().shots.at(0).id), {Shown::shot, look().shots.at(0).id}},
        {Pick::overlay(look().overlays.at(0).id), {Shown::overlay, look().overlays.at(0).id}},
        {Pick::sound(sound), {Shown::sound, sound}},
        {Pick::music(song), {Shown::music, song}},
        // Each kind of cue is looked for only among its own kind.
        {Pick::sound(song), theVideo},
        {Pick::music(sound), theVideo},
        {Pick::overlay(sound), theVideo},
    };
    // Only the pick changes between rounds; the followed timeline and the open video stay as the
    // constructor set them.
    for (const auto& each : cases) {
        editor.setPicked(each.pick);
        EXPECT_EQ(view.choice(), each.choice) << static_cast<int>(each.pick.kind);
    }
}

// A song is shown by the sound inspector in its music form: the music lane's level and where in
// the song it starts; a sound effect has the effects' level and no such row.
TEST_F(PickedLookTest, ASongIsInspectedAsMusicAndASoundAsAnEffect) {
    PickedInspector view(editor);
    editor.setPicked(Pick::music(look().music.at(0).id));
    const auto* songLevel = formControl<SliderRow>(view.shownView(), "Level");
    ASSERT_NE(songLevel, nullptr);
    // The fixture gives neither cue a volume, so 0.35 here and 0.7 below are the levels shown for
    // an unset one.
    EXPECT_DOUBLE_EQ(songLevel->displayed(), 0.35);
    EXPECT_NE(formField(view.shownView(), "Starts In the Song"), nullptr);

    editor.setPicked(Pick::sound(look().sounds.at(0).id));
    // Looked up afresh, because the view now shows another item and the earlier pointer belongs to
    // the song's controls.
    const auto* soundLevel = formControl<SliderRow>(view.shownView(), "Level");
    ASSERT_NE(soundLevel, nullptr);
    EXPECT_DOUBLE_EQ(soundLevel->displayed(), 0.7);
    EXPECT_EQ(formField(view.shownView(), "Starts In the Song"), nullptr);
}

TEST_F(PickedInspectorTest, FootageRowsGiveTheCutsStartEndAndLength) {
    // The project is only readable from here, so the times are changed through apply(). They are
    // unequal in length to reach both ways of writing a duration.
    editor.apply([](Project& changed) {
        auto& cuts = changed.videos.at(0).cuts;
        cuts.at(0).start = 65.25;
        cuts.at(0).end = 140.5;
        cuts.at(1).start = 5;
        cuts.at(1).end = 47.5;
    });
    const Video& video = project.videos.at(0);
    editor.setInspecting(Inspecting::timeline);
    editor.setOpenVideo(video.id);
    PickedInspector view(editor);
    // Starts and Ends are the cut's own start and end in minutes and seconds with two decimals:
    // 65.25 is 1:05.25. The length 140.5 - 65.25 = 75.25 is over a minute and loses its fraction,
    // giving 1:15, while 47.5 - 5 = 42.5 stays in seconds with one decimal.
    const struct {
        std::size_t cut;
        const char* starts;
        const char* ends;
        const char* length;
    } cases[] = {
        {0, "1:05.25", "2:20.50", "1:15"},
        {1, "0:05.00", "0:47.50", "42.5 s"},
    };
    for (const auto& each : cases) {
        editor.setPicked(Pick::cut(video.cuts.at(each.cut).id));
        // A missing row gives the text "no row", so the comparison fails readably instead of
        // reading through a null pointer.
        const auto value = [&](const char* label) {
            const auto* shown = formControl<QLabel>(view.shownView(), label);
            return shown ? shown->text() : QStringLiteral("no row");
        };
        EXPECT_EQ(value("Starts"), each.starts);
        EXPECT_EQ(value("Ends"), each.ends);
        EXPECT_EQ(value("Length"), each.length);
    }
}

TEST_F(PickedInspectorTest, FootageOfACutWithoutACoveringClipOffersNoReveal) {
    // A changed copy is needed because a second harness is built from it. The ids used below are
    // read from this copy.
    Project changed = project;
    Video& video = changed.videos.at(0);
    // No clip has this random source, so none can cover the cut: the labels show "Missing" and
    // there is no "Clip" row.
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
    // Compares the whole list of buttons, so any additional one, such as a reveal button, fails
    // the test.
    EXPECT_EQ(texts(view, true), QStringList{"Take Out Quiet Stretches"});
}

TEST_F(PickedInspectorTest, RevealSetsTheSidebarThenHolds) {
    PickedInspector view(editor);
    // Held as a copy, so the comparisons after reveal() do not depend on what it does to the
    // editor.
    const Clip clip = project.clips.at(1);
    std::vector<std::string> order;
    QObject::connect(&editor, &Editor::sidebarChanged, [&] { order.push_back("sidebar"); });
    QObject::connect(&editor, &Editor::heldChanged, [&] { order.push_back("held"); });
    view.reveal(clip);
    EXPECT_EQ(editor.sidebar(), SidebarPick::ofSource(clip.source));
    ASSERT_NE(editor.held(), nullptr);
    EXPECT_EQ(editor.held()->id, clip.id);
    // Only the first signal is compared, so either signal may come more than once; what matters is
    // that the sidebar has changed before the clip is held.
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), "sidebar");
}

}  // namespace
}  // namespace tarvi
