/*
 * Checks the inspector that serves both sound effects and music cues, and the mix section beside
 * it. The fixture's look holds one cue of each kind, and a flag given to SoundInspector picks the
 * form, as an id alone does not say which it is. The tests work the check boxes and buttons or
 * change the cue through the editor, then compare the rows, the stored look and the names of the
 * steps.
 */
#include <QCheckBox>
#include <QPushButton>

#include "app/Editor/LookEditorTest.h"
#include "app/Editor/LookItems.h"
#include "app/Window/Inspector/MixSection.h"
#include "app/Window/Inspector/SoundInspector.h"
#include "FormRows.h"

namespace tarvi {
namespace {

// A sound effect and a music cue on the open video, neither with a level of its own.
class SoundInspectorTest : public LookEditorTest {
protected:
    // Both cues leave their volume unset, so the first test sees the levels a row shows by
    // default.
    SoundInspectorTest() {
        Look look;
        look.sounds.push_back(SoundCue{.file = "/nowhere/pop.wav", .source = source(0), .at = 1, .from = "Pops"});
        look.music.push_back(SoundCue{.file = "/nowhere/song.mp3", .source = source(0), .at = 0});
        setLook(look);
    }
    const SoundCue& sound() const { return video().look->sounds.at(0); }
    const SoundCue& music() const { return video().look->music.at(0); }
};

TEST_F(SoundInspectorTest, UnsetLevelsAndTheSongStartsRange) {
    SoundInspector effect(editor, sound().id, false);
    SoundInspector song(editor, music().id, true);
    EXPECT_DOUBLE_EQ(formControl<SliderRow>(effect, "Level")->displayed(), 0.7);
    EXPECT_DOUBLE_EQ(formControl<SliderRow>(song, "Level")->displayed(), 0.35);
    EXPECT_EQ(formField(effect, "Starts In the Song"), nullptr);
    auto* start = formControl<SliderRow>(song, "Starts In the Song");
    EXPECT_EQ(start->range(), (ClosedRange{0, 60}));
    // The upper end is 60 or the cue's own skip, whichever is larger: 95 widens the range to 95,
    // and 12 brings it back to 60.
    const std::pair<double, ClosedRange> skips[] = {{95, {0, 95}}, {12, {0, 60}}};
    for (const auto& [skip, range] : skips) {
        editor.changeSound(music().id, "Song Start", [skip](SoundCue& cue) { cue.skip = skip; });
        EXPECT_EQ(start->range(), range) << skip;
    }
    // Showing a default level must not write it into the cue.
    EXPECT_EQ(music().volume, std::nullopt);
}

TEST_F(SoundInspectorTest, MutedFlipsAndRemoveRemovesEitherKind) {
    SoundInspector song(editor, music().id, true);
    auto* muted = formControl<QCheckBox>(song, "Muted");
    muted->click();
    EXPECT_EQ(music().muted, true);
    // Muting and unmuting are two steps, each named after the way it went.
    muted->click();
    EXPECT_EQ(steps(), (std::vector<std::string>{"Mute", "Unmute"}));
    for (auto* button : song.findChildren<QPushButton*>())
        if (button->text() == "Remove") button->click();
    EXPECT_TRUE(video().look->music.empty());
    // The step is called "Remove Sound" for a music cue too.
    EXPECT_EQ(steps().back(), "Remove Sound");
}

TEST_F(SoundInspectorTest, DippingIsOnAtAnyLevelAndOffIsUnset) {
    MixSection mix(editor);
    auto* dips = formControl<QCheckBox>(mix, "Music Dips Under Speech");
    EXPECT_FALSE(dips->isChecked());
    EXPECT_EQ(formField(mix, "Dips To"), nullptr);
    // Switching on stores the level 0.35 and brings up the row that edits it.
    dips->click();
    EXPECT_EQ(video().look->mix->duck, 0.35);
    EXPECT_DOUBLE_EQ(formControl<SliderRow>(mix, "Dips To")->displayed(), 0.35);
    // Switching off unsets the level instead of storing 0, because 0 is a level of its own.
    dips->click();
    EXPECT_EQ(video().look->mix->duck, std::nullopt);
    EXPECT_EQ(formField(mix, "Dips To"), nullptr);
    // A level of 0 still counts as on: the box follows whether duck is set, not how large it is.
    editor.setMix([](Mix& mix) { mix.duck = 0; });
    EXPECT_TRUE(dips->isChecked());
    EXPECT_DOUBLE_EQ(formControl<SliderRow>(mix, "Dips To")->displayed(), 0);
    // The level for playbooks has not been set, and the row shows it as 1.
    EXPECT_DOUBLE_EQ(formControl<SliderRow>(mix, "Playbooks")->displayed(), 1);
    // Two clicks and one setMix() call make three steps; sharing a name does not merge them.
    EXPECT_EQ(steps(), std::vector<std::string>(3, "Change Levels"));
}

}  // namespace
}  // namespace tarvi
