/*
 * Checks what the timeline's rows derive from a video's look: names, colours, lanes, row heights,
 * block lengths and which sounds are muted together. Most tests fill a Look, hand it to openWith,
 * which ties it to the project's source and opens it, and then read the resulting blocks from the
 * track's layout. Shot names and overlay row heights are instead asked of the row classes
 * directly, with a book cache over a temporary folder and no open project. The mute test also
 * drives the context menu and reads the outcome back from the video.
 */
#include "app/Window/Timeline/TrackFixture.h"

#include "app/Window/Controls/ColourMix.h"
#include "app/Window/Theme.h"
#include "app/Window/Timeline/OverlayRow.h"
#include "app/Window/Timeline/ShotRow.h"
#include "app/Window/Timeline/SoundRow.h"

namespace tarvi {
namespace {

class LookRowsTest : public TrackFixture {
protected:
    // One 10 s cut of interview.mov from 0 s, so that source time is video time, with the look.
    void openWith(Look look) {
        Project project = projectWith({});
        // The source's id exists only once the project is built, so the looks written in the tests
        // leave it out and it is filled in here. A shot whose source is on no cut gets no block.
        for (Shot& shot : look.shots) shot.source = project.sources[0].id;
        for (Overlay& overlay : look.overlays) overlay.source = project.sources[0].id;
        // Pointers, because a braced list of the vectors themselves would hold copies and the
        // sources would be set on those.
        for (auto* cues : {&look.sounds, &look.music})
            for (SoundCue& cue : *cues) cue.source = project.sources[0].id;
        project.videos[0].cuts = {Cut{.source = project.sources[0].id, .start = 0, .end = 10}};
        project.videos[0].look = std::move(look);
        open(project);
    }
    static Overlay overlay(const std::string& playbook, double at, double length) {
        return Overlay{.playbook = playbook, .version = 1, .at = at, .length = length};
    }
};

TEST_F(LookRowsTest, ShotNamesAndColours) {
    TemporaryFolder none;
    BookCache books(none.path());
    struct Case {
        Shot shot;
        QString name;
        QColor colour;
    };
    // A zoom is shown to one decimal, so 1.04 reads ×1.0, while Split at 1.01 has no zoom in its
    // name. A playbook gives the shot the overlay colour whatever its layout; one that is not
    // found falls back to the layout's name but keeps that colour.
    const Case cases[] = {
        {Shot{.layout = Shot::Layout::face, .zoom = 1.5}, "Face ×1.5", ColourMix::mixed(Theme::shot(), Qt::black, 0.25)},
        {Shot{.layout = Shot::Layout::content, .zoom = 1.04}, "Content ×1.0", ColourMix::mixed(Theme::shot(), Qt::white, 0.15)},
        {Shot{.layout = Shot::Layout::split, .zoom = 1.01}, "Split", Theme::shot()},
        {Shot{.layout = Shot::Layout::face, .playbook = "stock.layout.wide"}, "Wide", Theme::overlay()},
        {Shot{.layout = Shot::Layout::content, .playbook = "nowhere"}, "Content", Theme::overlay()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShotRow::name(c.shot, books), c.name);
        EXPECT_EQ(ShotRow::color(c.shot), c.colour) << c.name.toStdString();
    }
}

TEST_F(LookRowsTest, WithoutShotsOneInertSplitBlock) {
    openWith(Look{});
    EXPECT_TRUE(track().layout().shots().blocks().empty());
    click(at(500, TimelineRow::shots));
    EXPECT_TRUE(editor().timelinePicks().empty());
    EXPECT_EQ(menuTitles(at(500, TimelineRow::shots)), std::vector<QString>{});
    // A shot on no cut has no block either.
    Look look;
    look.shots = {Shot{.at = 3}};
    openWith(look);
    // Changed after opening, since openWith would overwrite a foreign source set beforehand.
    editor().apply([](Project& project) { project.videos[0].look->shots[0].source = Uuid::random(); });
    EXPECT_TRUE(track().layout().shots().blocks().empty());
}

TEST_F(LookRowsTest, LayeredOverlaysStackOnLanes) {
    Look look;
    // The title runs 2–6 s and the solid 4–8 s, so they overlap and need two lanes of 20 points.
    // The hearts go to the overlays row instead.
    look.overlays = {overlay("stock.generator.title", 2, 4), overlay("stock.generator.solid", 4, 4),
                     overlay("stock.hearts", 1, 1)};
    openWith(look);
    const auto& layers = track().layout().layers().blocks();
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(track().geometry().layersHeight(), 40);
    EXPECT_EQ(layers[0].top, 20);  // lane 0 at the bottom
    EXPECT_EQ(layers[1].top, 0);
    EXPECT_EQ(layers[0].label, "Title Card");
    EXPECT_EQ(layers[0].color, ColourMix::mixed(Theme::overlay(), QColor(10, 132, 255), 0.25));
    ASSERT_EQ(track().layout().overlays().blocks().size(), 1u);
    EXPECT_EQ(track().layout().overlays().blocks()[0].color, Theme::overlay());
}

TEST_F(LookRowsTest, OverlayRowHeights) {
    TemporaryFolder none;
    BookCache books(none.path());
    const Uuid source = Uuid::random();
    Video video;
    video.cuts = {Cut{.source = source, .start = 0, .end = 10}};
    // Gives the height of the layers row first, then of the overlays row. The overlays stay in the
    // captured video after the call.
    const auto heights = [&](std::vector<Overlay> overlays) {
        for (Overlay& one : overlays) one.source = source;
        video.look = Look{.overlays = std::move(overlays)};
        return std::pair(OverlayRow::height(video, books, true), OverlayRow::height(video, books, false));
    };
    EXPECT_EQ(heights({}), std::pair(0.0, 0.0));
    // These overlap from 2 to 3 s, yet the overlays row stays one lane high.
    EXPECT_EQ(heights({overlay("stock.hearts", 1, 2), overlay("stock.hearts", 2, 2)}), std::pair(0.0, 20.0));
    // A playbook found nowhere: no block, yet the overlays row shows.
    EXPECT_EQ(heights({overlay("nowhere", 1, 2)}), std::pair(0.0, 20.0));
    // Reads the unknown playbook that the heights call just above left in the video.
    EXPECT_TRUE(OverlayRow::placed(video, books, false).empty());
    // Within half a millisecond two overlays share a lane.
    EXPECT_EQ(heights({overlay("stock.generator.title", 0, 5), overlay("stock.generator.solid", 4.9996, 1)}).first, 20);
    EXPECT_EQ(heights({overlay("stock.generator.title", 0, 5), overlay("stock.generator.solid", 4.999, 1)}).first, 40);
    // On no cut: left out.
    EXPECT_EQ(heights({overlay("stock.generator.title", 30, 5)}).first, 0);
}

TEST_F(LookRowsTest, SoundLengthsAndLabels) {
    Look look;
    // Only the drum has a length of its own: 8 + 5 would end at 13 s, so it is cut to 2 s at the
    // video's end.
    look.sounds = {SoundCue{.file = "/lib/Sounds/whoosh.wav", .at = 0}, SoundCue{.file = "/lib/Sounds/pop.wav", .at = 9.5},
                   SoundCue{.file = "media/drum", .at = 8, .length = 5}};
    look.music = {SoundCue{.file = "/lib/Music/song.mp3", .at = 2}};
    openWith(look);
    const auto& sounds = track().layout().sounds().blocks();
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0].length, 1.2);
    EXPECT_EQ(sounds[0].label, "whoosh");
    EXPECT_DOUBLE_EQ(sounds[1].length, 0.5);  // to the video's end
    EXPECT_DOUBLE_EQ(sounds[2].length, 2);
    EXPECT_EQ(sounds[2].label, "drum");
    EXPECT_FALSE(sounds[0].resizable);
    const auto& music = track().layout().music().blocks();
    ASSERT_EQ(music.size(), 1u);
    // Without a length the song runs on from 2 s to the end at 10 s, unlike the whoosh, which gets
    // 1.2 s.
    EXPECT_EQ(music[0].length, 8);
    EXPECT_TRUE(music[0].resizable);
}

TEST_F(LookRowsTest, MutedTogetherTakesPickedSoundsAndSongsOnly) {
    Look look;
    look.sounds = {SoundCue{.file = "a.wav", .at = 1}, SoundCue{.file = "b.wav", .at = 2}};
    look.music = {SoundCue{.file = "c.mp3", .at = 0, .muted = true}};
    openWith(look);
    const Uuid a = video().look->sounds[0].id;
    const Uuid b = video().look->sounds[1].id;
    const Uuid c = video().look->music[0].id;
    editor().setPicks({Pick::sound(a), Pick::cut(video().cuts[0].id), Pick::music(c)});
    // The clicked sound is among the picks, so the picked song joins it and the picked cut is
    // passed over. In the next check b is not picked and stands alone.
    EXPECT_EQ(SoundRow::mutedTogether(editor(), a, false), (std::vector<Uuid>{a, c}));
    EXPECT_EQ(SoundRow::mutedTogether(editor(), b, false), (std::vector<Uuid>{b}));
    // The song's item says Unmute, yet mutes both: not every one was muted.
    choose(at(500, TimelineRow::music), "Unmute");
    EXPECT_EQ(video().look->sounds[0].muted, true);
    EXPECT_EQ(video().look->music[0].muted, true);
    EXPECT_NE(video().look->sounds[1].muted, true);
    // Now both are muted, so the same item unmutes both.
    choose(at(500, TimelineRow::music), "Unmute");
    EXPECT_FALSE(video().look->music[0].muted);
    EXPECT_FALSE(video().look->sounds[0].muted);
}

}  // namespace
}  // namespace tarvi
