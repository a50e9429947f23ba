/*
 * Checks the JSON form of a Look, the container for shots, captions, overlays, sounds, music and
 * an optional mix. The container is lenient: a missing or null member takes its default. The parts
 * inside it are strict, so a shot, overlay or captions object that lacks a required key fails the
 * whole decode. The last test fills the parts together and sends them through one round trip.
 */
#include <gtest/gtest.h>

#include "core/Format/LookJson.h"
#include "support/JsonText.h"

namespace tarvi {
namespace {

constexpr const char* ids = R"("id":"11111111-2222-4333-8444-555555555555","source":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE")";

// Wraps the shared ids and the given members into one object. The members must start with a comma,
// since they follow the ids directly.
std::string object(const std::string& members) { return "{" + std::string(ids) + members + "}"; }

TEST(Look, ReadsEveryKeyLeniently) {
    EXPECT_EQ(decodeFrom("{}", decodeLook), Look());
    EXPECT_EQ(decodeFrom(R"({"shots":null,"captions":null,"overlays":null,"sounds":null,"music":null,"mix":null})",
                         decodeLook),
              Look());
    // The empty lists and the captions are written even at their defaults. Mix is the exception
    // and is left out while unset.
    EXPECT_EQ(keysOf(encode(Look())), (std::vector<std::string>{"captions", "music", "overlays", "shots", "sounds"}));
    EXPECT_THROW(decodeFrom(R"({"shots":{}})", decodeLook), json::DecodeError);
    // Leniency stops at the container: captions that are present still need their lines.
    EXPECT_THROW(decodeFrom(R"({"captions":{"on":true}})", decodeLook), json::DecodeError);
}

TEST(Look, AnEmptyMixIsNotNoMix) {
    const auto withEmptyMix = decodeFrom(R"({"mix":{}})", decodeLook);
    // An empty object makes a mix with nothing set inside, which must stay distinct from having no
    // mix.
    EXPECT_EQ(withEmptyMix.mix, Mix());
    EXPECT_NE(withEmptyMix, Look());
}

TEST(Look, ShotsNeedZoomAndAKnownLayout) {
    EXPECT_THROW(decodeFrom(object(R"(,"at":1,"layout":"face")"), decodeShot), json::DecodeError);
    // Layout names match by exact case, so "Split" is not split.
    EXPECT_THROW(decodeFrom(object(R"(,"at":1,"layout":"Split","zoom":1)"), decodeShot), json::DecodeError);
    const auto shot = decodeFrom(object(R"(,"at":1,"layout":"face","zoom":1)"), decodeShot);
    EXPECT_EQ(shot.layout, Shot::Layout::face);
    EXPECT_EQ(keysOf(encode(shot)), (std::vector<std::string>{"at", "id", "layout", "source", "zoom"}));

    Shot split{.source = Uuid::random(), .at = 2, .layout = Shot::Layout::split, .split = 0.6};
    const auto encoded = encode(split);
    EXPECT_EQ(encoded["split"], 0.6);
    EXPECT_FALSE(encoded.contains("focus"));
    // In code zoom starts at 1, though the JSON form must state it.
    EXPECT_EQ(split.zoom, 1);
    // All the given fields match, so the difference comes from the id each shot generates.
    EXPECT_NE(split, (Shot{.source = split.source, .at = 2, .layout = Shot::Layout::split, .split = 0.6}));
}

TEST(Look, OverlaysAndCues) {
    // Leaving out length is what fails this overlay; the next one adds it and reads.
    EXPECT_THROW(decodeFrom(object(R"(,"playbook":"p","version":1,"at":0)"), decodeOverlay), json::DecodeError);
    const auto overlay = decodeFrom(object(R"(,"playbook":"p","version":1,"at":0,"length":3,"stretch":null)"), decodeOverlay);
    EXPECT_FALSE(overlay.stretch);
    const auto cue = decodeFrom(object(R"(,"file":"media/a.wav","at":4)"), decodeSoundCue);
    // The id and source are copied from the decoded cue, so the comparison rests on the remaining
    // fields.
    EXPECT_EQ(cue, (SoundCue{.id = cue.id, .file = "media/a.wav", .source = cue.source, .at = 4}));
}

TEST(Look, MixLanesKeepTheirOrderAndExactTexts) {
    // Music comes before video here, the reverse of the enum's order, so sorting the lanes would
    // fail the test.
    const auto mix = decodeFrom(R"({"muted":["music","video"]})", decodeMix);
    EXPECT_EQ(mix.muted, (std::vector<Monitoring::Lane>{Monitoring::Lane::music, Monitoring::Lane::video}));
    EXPECT_EQ(encode(mix).dump(), R"({"muted":["music","video"]})");
    EXPECT_THROW(decodeFrom(R"({"muted":["Music"]})", decodeMix), json::DecodeError);
}

TEST(Look, LaneNames) {
    std::vector<std::string> names;
    // Each entry pairs the stored text with the displayed name. They can differ: overlays is shown
    // as Playbooks, so a display name must not be used as a key.
    for (const auto lane : allCases<Monitoring::Lane>())
        names.push_back(std::string(rawValue(lane)) + "=" + std::string(Monitoring::name(lane)));
    EXPECT_EQ(names, (std::vector<std::string>{"video=Video", "overlays=Playbooks", "sounds=Sounds", "music=Music"}));
}

TEST(Look, FullLookRoundTrips) {
    const Uuid source = Uuid::random();
    // Several values are zero, false or an empty list (mix video 0, skip 0, mute false, no muted
    // lanes). They are set, so a writer that dropped such values as if they were unset would fail
    // the final comparison.
    Look look;
    look.shots.push_back(Shot{.source = source, .at = 1, .layout = Shot::Layout::content, .zoom = 1.4, .focus = 0.2,
                              .move = "push", .ease = "snap", .transition = "flash", .playbook = "grid",
                              .version = 2, .values = {{{"gap", "4"}}}});
    look.captions = Captions{.on = false, .style = CaptionStyle{.size = 70}};
    look.overlays.push_back(Overlay{.playbook = "p", .version = 1, .source = source, .at = 2, .length = 3,
                                    .stretch = true, .values = {{{"title", "Hi"}}}, .mute = false,
                                    .move = Move{.to = Placement{.x = 0.1}}});
    look.sounds.push_back(SoundCue{.file = "/s.wav", .source = source, .at = 1, .volume = 0.5, .from = "Hits",
                                   .length = 0.2, .skip = 0, .muted = true});
    look.music.push_back(SoundCue{.file = "media/m.m4a", .source = source, .at = 0});
    look.mix = Mix{.video = 0, .overlays = 0.5, .sounds = 1, .music = 0.2, .duck = 0.35,
                   .muted = std::vector<Monitoring::Lane>{}};
    EXPECT_EQ(decodeFrom(encode(look).dump(), decodeLook), look);
}

}  // namespace
}  // namespace tarvi
