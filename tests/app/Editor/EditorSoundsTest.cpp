/*
 * Checks how sounds and songs are added, muted, moved and removed, and how the levels of the lanes
 * are kept. Adding copies the chosen file into the package and then puts a cue in the look at a
 * moment of a source. Sound effects and songs sit in two lists of the look, but the commands on
 * cues take an id and search both. Changes to cues and levels become steps, while lane mutes are
 * saved outside the history.
 */
#include <limits>

#include "app/Editor/LookEditorTest.h"
#include "platform/system/Folders.h"

namespace tarvi {
namespace {

using EditorSoundsTest = LookEditorTest;

TEST_F(EditorSoundsTest, SoundsAndSongsAreKeptAndAddedAtThePlayhead) {
    const Path whoosh = chosen("whoosh.wav", "swish");
    // The first call gives no time and so uses this playhead: 7 s is 11 s in the second source.
    // The second call gives 13, which is 21 s in its source, whatever the playhead says.
    editor.playback().seek(7);
    QCoro::waitFor(editor.addSound(whoosh, "Hits", false));
    EXPECT_EQ(editor.picked(), Pick::sound(look().sounds.at(0).id));
    QCoro::waitFor(editor.addSound(whoosh, "Hits", false, 13));
    QCoro::waitFor(editor.addSound(chosen("theme.mp3", "tune"), "", true, 1));
    EXPECT_EQ(editor.picked(), Pick::music(look().music.at(0).id));
    EXPECT_EQ(steps(), (std::vector<std::string>{"Add Sound", "Add Sound", "Add Song"}));

    ASSERT_EQ(look().sounds.size(), 2u);
    const SoundCue& first = look().sounds[0];
    EXPECT_EQ(first.file, "media/sounds/whoosh.wav");
    EXPECT_EQ(first.source, source(1));
    EXPECT_DOUBLE_EQ(first.at, 11);
    EXPECT_EQ(first.from, "Hits");
    EXPECT_EQ(first.length, std::nullopt);
    // The same file added twice is copied once and both cues share the copy, which is why the
    // folder holds a single entry at the end.
    EXPECT_EQ(look().sounds[1].file, first.file);
    EXPECT_DOUBLE_EQ(look().sounds[1].at, 21);
    EXPECT_EQ(look().music[0].file, "media/music/theme.mp3");
    EXPECT_EQ(Folders::entries(h.package / "media" / "sounds").size(), 1u);
}

TEST_F(EditorSoundsTest, AddingWithoutCutsIsRefused) {
    editor.edit("Clear", [](Project& project) { project.videos[0].cuts.clear(); });
    QCoro::waitFor(editor.addSound(chosen("whoosh.wav", "swish"), "", false));
    EXPECT_EQ(editor.toast(), "Open a video with cuts first");
    EXPECT_EQ(h.ui.beeps, 1);
    // The refusal comes before any copying, so not even the media folder is made.
    EXPECT_FALSE(Files::exists(h.package / "media"));
}

TEST_F(EditorSoundsTest, MutingCuesTogether) {
    const SoundCue muted{.file = "a.wav", .source = source(0), .muted = true};
    const SoundCue playing{.file = "b.wav", .source = source(0)};
    // One cue is in each list, so the toggle has to reach both in a single step.
    setLook(Look{.sounds = {muted}, .music = {playing}});
    struct Case {
        std::vector<Uuid> ids;
        std::string step;
        std::optional<bool> first;
        std::optional<bool> second;
    };
    // The cases follow on from each other. With one of two muted, the toggle mutes both; with both
    // muted, it unmutes both. An unmuted cue has no value rather than false, and an unknown id
    // makes no step.
    for (const auto& [ids, step, first, second] :
         {Case{{muted.id, playing.id}, "Mute", true, true}, Case{{muted.id, playing.id}, "Unmute", std::nullopt, std::nullopt},
          Case{{Uuid::random()}, "", std::nullopt, std::nullopt}}) {
        const auto before = steps().size();
        editor.toggleMuteSounds(ids);
        EXPECT_EQ(steps().size(), before + (step.empty() ? 0 : 1));
        if (!step.empty()) {
            EXPECT_EQ(steps().back(), step);
        }
        EXPECT_EQ(look().sounds[0].muted, first);
        EXPECT_EQ(look().music[0].muted, second);
    }
}

TEST_F(EditorSoundsTest, LaneMutesAreSavedButNeverSteps) {
    editor.setMix([](Mix& mix) { mix.set(Monitoring::Lane::music, 0.5); });
    // The mute below must add one save to this count although it adds no step.
    const int saves = h.saves;
    editor.toggleMute(Monitoring::Lane::music);
    EXPECT_EQ(look().mix->muted, std::vector{Monitoring::Lane::music});
    EXPECT_EQ(h.saves, saves + 1);

    // A drag open meanwhile does not take the mute into its step.
    editor.dragLook([](Look& look) { look.captions.on = false; });
    editor.toggleMute(Monitoring::Lane::music);
    // Unmuting the last lane removes the list instead of leaving an empty one.
    EXPECT_EQ(look().mix->muted, std::nullopt);
    editor.closeDrag();
    EXPECT_EQ(steps(), (std::vector<std::string>{"Change Levels", "Drag"}));
    // This mute comes after the drag has become a step. Undoing that step takes back the captions
    // change and leaves the mute alone.
    editor.toggleMute(Monitoring::Lane::music);
    editor.undo();
    EXPECT_EQ(editor.toast(), "Undid Drag");
    EXPECT_EQ(look().mix->muted, std::vector{Monitoring::Lane::music}) << "undo keeps the lane mute";
}

TEST_F(EditorSoundsTest, LevelsAreOneStepEachWhenTheyChange) {
    // Even a change that sets nothing gives the look a mix with its default values.
    editor.setMix([](Mix&) {});
    EXPECT_EQ(look().mix, Mix());
    editor.setMix([](Mix& mix) { mix.set(Monitoring::Lane::sounds, 1); });
    // Repeats the level just set, so it changes nothing and makes no step.
    editor.setMix([](Mix& mix) { mix.set(Monitoring::Lane::sounds, 1); });
    // An infinite value is not kept: the field ends up without one.
    editor.setMix([](Mix& mix) { mix.duck = std::numeric_limits<double>::infinity(); });
    EXPECT_EQ(steps(), (std::vector<std::string>{"Change Levels", "Change Levels"}));
    EXPECT_EQ(look().mix->duck, std::nullopt);
}

TEST_F(EditorSoundsTest, CueItemCommandsSearchSoundsThenMusic) {
    const SoundCue song{.file = "media/music/theme.mp3", .source = source(1), .at = 12};
    setLook(Look{.music = {song}});
    editor.changeSound(song.id, "Volume", [](SoundCue& cue) { cue.volume = 0.5; });
    // The drag sets place and length together. Time 1 moves the song from the second source to the
    // first, and a length of 0.05 is raised to 0.2, the shortest a drag leaves here.
    editor.dragSound(song.id, 1, 0.05);
    EXPECT_EQ(look().music[0].source, source(0));
    EXPECT_DOUBLE_EQ(look().music[0].at, 1);
    EXPECT_EQ(look().music[0].length, 0.2);
    editor.closeDrag();
    editor.removeSound(song.id);
    EXPECT_TRUE(look().music.empty());
    EXPECT_EQ(steps(), (std::vector<std::string>{"Volume", "Drag", "Remove Sound"}));
}

TEST_F(EditorSoundsTest, RemovingTakesEveryCueWithTheIdOutOfBothLists) {
    const SoundCue whoosh{.file = "media/sounds/whoosh.wav", .source = source(0), .at = 1};
    // A copy keeps the id, so this is a second cue with the same one, in the same list. The song
    // below shares it in the other list.
    SoundCue whooshAgain = whoosh;
    whooshAgain.at = 4;
    const SoundCue click{.file = "media/sounds/click.wav", .source = source(0), .at = 2};
    const SoundCue song{.file = "media/music/theme.mp3", .source = source(1)};
    SoundCue songSharingTheId = song;
    songSharingTheId.id = whoosh.id;
    const Look before{.sounds = {whoosh, click, whooshAgain}, .music = {song, songSharingTheId}};
    // The two lists are what must be left after the removal. Removing the first id takes two
    // sounds and one song, and leaves only the click and the other song.
    const struct {
        const char* name;
        Uuid id;
        std::vector<SoundCue> sounds;
        std::vector<SoundCue> music;
    } cases[] = {
        {"a sound effect", whoosh.id, {click}, {song}},
        {"a song", song.id, before.sounds, {songSharingTheId}},
        {"no cue", Uuid::random(), before.sounds, before.music},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        setLook(before);
        // Counted after the look is set, so that only the removal can add to it.
        const auto stepsBefore = editor.history().past().size();
        editor.removeSound(each.id);
        EXPECT_EQ(look().sounds, each.sounds);
        EXPECT_EQ(look().music, each.music);
        // Worked out from the expected lists: a removal that matches cues in both lists is still
        // one step, and one that matches none is no step.
        const bool changed = each.sounds != before.sounds || each.music != before.music;
        EXPECT_EQ(editor.history().past().size(), stepsBefore + (changed ? 1 : 0));
        if (changed) {
            EXPECT_EQ(editor.history().past().back().name, "Remove Sound");
        }
    }
}

}  // namespace
}  // namespace tarvi
