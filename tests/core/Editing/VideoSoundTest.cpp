/*
 * Checks which parts of a video are heard and how much of the player a change disturbs. Mix keeps
 * a level per lane and an optional list of muted lanes, and Monitoring lays soloed lanes over that
 * list. Video::heard folds both, together with the muted flags on cuts and cues, into a copy whose
 * levels and cue lists already carry the outcome. The tests then compare whole mixes, looks or
 * videos, or ask playerChange how an edited copy differs from the one before it.
 */
#include <gtest/gtest.h>

#include "core/Format/Video.h"

namespace tarvi {
namespace {

using Lane = Monitoring::Lane;

TEST(Mix, LevelsAndMutes) {
    Mix mix;
    EXPECT_EQ(mix.level(Lane::music), 1.0);
    mix.set(Lane::music, 0.25);
    mix.set(Lane::overlays, 0);
    EXPECT_EQ(mix.music, 0.25);
    EXPECT_EQ(mix.overlays, 0.0);
    EXPECT_EQ(mix.level(Lane::music), 0.25);
    // Setting two lanes leaves the other two without a value: the 1.0 that level() gave for music
    // above is supplied on reading, not stored.
    EXPECT_FALSE(mix.video || mix.sounds);

    EXPECT_FALSE(mix.isMuted(Lane::sounds));
    mix.toggleMute(Lane::sounds);
    mix.toggleMute(Lane::video);
    // The lists are compared in order, so sounds, toggled first, must also stand first.
    EXPECT_EQ(mix.muted, (std::vector{Lane::sounds, Lane::video}));
    EXPECT_TRUE(mix.isMuted(Lane::video));
    mix.toggleMute(Lane::sounds);
    EXPECT_EQ(mix.muted, std::vector{Lane::video});
    mix.toggleMute(Lane::video);
    // Unmuting the last lane leaves no list at all rather than an empty one.
    EXPECT_FALSE(mix.muted);
}

TEST(Monitoring, ASoloDecidesAlone) {
    const Mix mutesMusic{.muted = std::vector{Lane::music}};
    const Monitoring open;
    // Without a solo the muted list decides, and a null mix mutes nothing.
    EXPECT_TRUE(open.heard(Lane::music, nullptr));
    EXPECT_FALSE(open.heard(Lane::music, &mutesMusic));
    EXPECT_TRUE(open.heard(Lane::video, &mutesMusic));
    const Monitoring soloMusic{.soloed = {Lane::music}};
    // Once a lane is soloed the muted list no longer counts: music is heard although muted, and
    // video is silent although no mix mutes it.
    EXPECT_TRUE(soloMusic.heard(Lane::music, &mutesMusic));
    EXPECT_FALSE(soloMusic.heard(Lane::video, nullptr));
}

// One audible cue and two muted ones, all on one source. The source must stay declared before the
// cues, because members are initialised in that order and the cues copy it. Each Cues draws its
// own random source, so a test has to compare against the same object its video came from.
struct Cues {
    Uuid source = Uuid::random();
    SoundCue kept{.file = "media/a.wav", .source = source, .at = 1, .volume = 0.8};
    SoundCue mutedSound{.file = "media/b.wav", .source = source, .at = 2, .volume = 0.8, .muted = true};
    SoundCue mutedSong{.file = "media/c.m4a", .source = source, .at = 0, .muted = true};

    // Mutes single blocks but no lane: the first cut, the second sound and the only song. The song
    // has no volume of its own, which shows that quietening must set one.
    Video video() const {
        return Video{.number = 1,
                     .cuts = {Cut{.source = source, .start = 0, .end = 4, .muted = true},
                              Cut{.source = source, .start = 5, .end = 6}},
                     .look = Look{.sounds = {kept, mutedSound}, .music = {mutedSong}}};
    }
};

TEST(VideoSound, SoloSilencesEveryOtherLaneWhateverTheMix) {
    Video video{.number = 1, .look = Look{.mix = Mix{.music = 0.5, .duck = 0.3, .muted = std::vector{Lane::music}}}};
    // The solo has to give the same mix whether or not muted rows are included. Music keeps its
    // 0.5 though it is in the muted list, the other three lanes drop to 0, and the duck value and
    // the list itself pass through untouched.
    for (const bool includingMutedRows : {false, true}) {
        const auto mix = video.heard(includingMutedRows, true, {Lane::music}, true).look->mix;
        EXPECT_EQ(mix, (Mix{.video = 0, .overlays = 0, .sounds = 0, .music = 0.5, .duck = 0.3,
                            .muted = std::vector{Lane::music}}));
    }
}

TEST(VideoSound, MutedRowsAreSilencedUnlessIncluded) {
    const Video video{.number = 1, .look = Look{.mix = Mix{.muted = std::vector{Lane::sounds}}}};
    // A muted row becomes level 0 while its entry stays in the list; including muted rows gives
    // back a video equal to the input.
    EXPECT_EQ(video.heard(false, true, {}, true).look->mix, (Mix{.sounds = 0, .muted = std::vector{Lane::sounds}}));
    EXPECT_EQ(video.heard(true, true, {}, true), video);
}

TEST(VideoSound, AVideoWithoutALookGetsOneOnlyWhenSomethingIsSilenced) {
    const Video bare{.number = 1};
    EXPECT_FALSE(bare.heard(false, false, {}, false).look);
    // Soloing video must silence three lanes, and their zero levels need a mix to live in, so a
    // look is created. With nothing to silence, as above, the copy stays without one.
    EXPECT_EQ(bare.heard(false, false, {Lane::video}, false).look,
              (Look{.mix = Mix{.overlays = 0, .sounds = 0, .music = 0}}));
}

TEST(VideoSound, MutedCuesAreQuietenedOrRemovedAndMutedCutsKept) {
    const Cues cues;
    const Video video = cues.video();

    // With the last argument true, muted cues stay in their lists at volume 0, so the indices of
    // the others hold.
    const Video preview = video.heard(false, false, {}, true);
    EXPECT_EQ(preview.cuts, video.cuts);
    ASSERT_EQ(preview.look->sounds.size(), 2u);
    EXPECT_EQ(preview.look->sounds[0], cues.kept);
    EXPECT_EQ(preview.look->sounds[1].volume, 0.0);
    EXPECT_EQ(preview.look->music[0].volume, 0.0);

    // With the last argument false, muted cues are taken out, leaving one sound and no music.
    const Video exported = video.heard(false, false, {}, false);
    EXPECT_EQ(exported.look->sounds, std::vector{cues.kept});
    EXPECT_TRUE(exported.look->music.empty());

    // Including muted blocks leaves the look equal, muted flags of the cues included, yet clears
    // the flag on the cut.
    const Video everything = video.heard(false, true, {}, false);
    EXPECT_EQ(everything.look, video.look);
    EXPECT_FALSE(everything.cuts[0].muted);
}

TEST(VideoSound, HasMuted) {
    const Cues cues;
    EXPECT_EQ(cues.video().hasMuted(), (Video::Muted{.rows = false, .blocks = true}));
    EXPECT_EQ((Video{.number = 1}).hasMuted(), Video::Muted{});
    // A list that is present but empty counts as no muted row.
    const Video emptyList{.number = 1, .look = Look{.mix = Mix{.muted = std::vector<Lane>{}}}};
    EXPECT_FALSE(emptyList.hasMuted().rows);
    const Video mutedRow{.number = 1, .look = Look{.mix = Mix{.muted = std::vector{Lane::video}}}};
    EXPECT_EQ(mutedRow.hasMuted(), (Video::Muted{.rows = true, .blocks = false}));
    Video mutedOverlay{.number = 1, .look = Look{.overlays = {Overlay{.mute = true}}}};
    // An overlay's own mute flag is not counted among the muted blocks.
    EXPECT_FALSE(mutedOverlay.hasMuted().blocks);
}

TEST(VideoSound, PlayerChangeSaysHowMuchToRedo) {
    const Cues cues;
    Video before = cues.video();
    before.look->shots.push_back(Shot{.source = cues.source, .at = 0});
    before.look->overlays.push_back(Overlay{.playbook = "lower-third", .source = cues.source, .at = 1, .length = 2});
    // Lands at index 2, after the two cuts of the fixture; the playbook case below edits it there.
    before.cuts.push_back(Cut::generated("title-card", 1, std::map<std::string, std::string>{{"text", "Hi"}}, 2));

    struct Case {
        const char* name;
        std::function<void(Video&)> change;
        PlayerChange expected;
    };
    for (const auto& [name, change, expected] : std::vector<Case>{
             {"nothing", [](Video&) {}, PlayerChange::none},
             {"rename", [](Video& v) { v.title = "New"; }, PlayerChange::none},
             {"a kit's run", [](Video& v) { v.ran(KitId::look, tarvi::Run{.at = Date{1}, .by = tarvi::Run::By::app}); }, PlayerChange::none},
             {"move a shot", [](Video& v) { v.look->shots[0].at = 1; }, PlayerChange::redraw},
             {"captions", [](Video& v) { v.look->captions.on = false; }, PlayerChange::redraw},
             {"playbook cut values", [](Video& v) { v.cuts[2].generator->values.reset(); }, PlayerChange::redraw},
             {"music level", [](Video& v) { v.look->mix = Mix{.music = 0.5}; }, PlayerChange::remix},
             {"cue volume", [](Video& v) { v.look->sounds[0].volume = 0.2; }, PlayerChange::remix},
             {"mute a cue", [](Video& v) { v.look->sounds[0].muted = true; }, PlayerChange::remix},
             {"mute a cut", [](Video& v) { v.cuts[1].muted = true; }, PlayerChange::remix},
             {"trim a cut", [](Video& v) { v.cuts[1].end = 5.5; }, PlayerChange::rebuild},
             {"move an overlay", [](Video& v) { v.look->overlays[0].at = 2; }, PlayerChange::rebuild},
             {"move a cue", [](Video& v) { v.look->sounds[0].at = 3; }, PlayerChange::rebuild},
             {"aspect", [](Video& v) { v.aspect = Video::Aspect::square; }, PlayerChange::rebuild},
         }) {
        // Each case edits a fresh copy, so exactly one change is judged at a time. The copy keeps
        // the id, without which even the unchanged case would ask for a rebuild.
        Video after = before;
        change(after);
        EXPECT_EQ(after.playerChange(&before), expected) << name;
    }
    EXPECT_EQ(before.playerChange(nullptr), PlayerChange::rebuild);
    Video other = before;
    other.id = Uuid::random();
    EXPECT_EQ(before.playerChange(&other), PlayerChange::rebuild);

    const Video bare{.number = 1};
    Video withLook = bare;
    withLook.look = Look{};
    // Even an empty look differs from none and asks for a remix.
    EXPECT_EQ(withLook.playerChange(&bare), PlayerChange::remix);
}

TEST(VideoSound, ToggleMuteMutesCutsTogether) {
    const Cues cues;
    Video video = cues.video();
    // Starts mixed, with the first cut muted and the second not, so the first toggle must mute
    // both and only the second unmutes them. The third id belongs to no cut and must not sway that
    // choice.
    const std::vector ids{video.cuts[0].id, video.cuts[1].id, Uuid::random()};
    video.toggleMute(ids);
    EXPECT_EQ(video.cuts[0].muted, true);
    EXPECT_EQ(video.cuts[1].muted, true);
    video.toggleMute(ids);
    EXPECT_FALSE(video.cuts[0].muted);
    EXPECT_FALSE(video.cuts[1].muted);
    const Video before = video;
    // With no matching cut there is nothing to decide on, and the video must stay equal to its
    // copy.
    video.toggleMute({});
    video.toggleMute({Uuid::random()});
    EXPECT_EQ(video, before);
}

}  // namespace
}  // namespace tarvi
