#include "core/Render/SoundMix.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/Render/SoundCues.h"
#include "core/Render/VideoComposition.h"
#include "MediaProject.h"
#include "platform/media/CompositionRenderer.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

float mixPeak(const std::vector<float>& samples) {
    float most = 0;
    for (float sample : samples) most = std::max(most, std::abs(sample));
    return most;
}

std::vector<std::pair<double, double>> pairs(const std::vector<TimeSpan>& spans) {
    std::vector<std::pair<double, double>> out;
    for (const auto& span : spans) out.emplace_back(span.start, span.end);
    return out;
}

TEST(SoundMix, SilencesMergeRangesWithinTheGap) {
    using Pairs = std::vector<std::pair<double, double>>;
    const struct {
        std::vector<TimeSpan> ranges;
        Pairs merged;
    } cases[] = {
        {{{2, 3}, {0, 1}}, {{0, 1}, {2, 3}}},
        {{{0, 1}, {1.16, 2}}, {{0, 2}}},
        {{{0, 5}, {1, 2}}, {{0, 5}}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(pairs(SoundMix::silences(c.ranges, 0.16)), c.merged);
}

// The ramps the footage track gets, as (from, to, start, end) in seconds.
std::vector<std::tuple<float, float, double, double>> footageRamps(const Video& video, const Plan& plan = Plan()) {
    Composition composition;
    const int track = composition.addTrack(TrackKind::sound);
    const auto mix = SoundMix::add(composition, video, plan, {track});
    std::vector<std::tuple<float, float, double, double>> ramps;
    if (!mix) return ramps;
    for (const auto& ramp : mix->parameters(track)->ramps)
        ramps.emplace_back(ramp.startVolume, ramp.endVolume, secondsOf(ramp.range.start), secondsOf(ramp.range.end()));
    return ramps;
}

TEST(SoundMix, FootageFadesAroundMutedCuts) {
    const Uuid s = Uuid::random();
    Video video;
    // Muted 0…1 and 1.2…2 on a 3 s video: not merged, since 1.2 > 1 + 0.16.
    video.cuts = {Cut{.source = s, .start = 0, .end = 1, .muted = true}, Cut{.source = s, .start = 5, .end = 5.2},
                  Cut{.source = s, .start = 10, .end = 10.8, .muted = true}, Cut{.source = s, .start = 20, .end = 21}};
    using R = std::tuple<float, float, double, double>;
    EXPECT_EQ(footageRamps(video), (std::vector<R>{{0, 0, 0, 1}, {0, 1, 1, 1.08}, {1, 1, 1.08, 1.12}, {1, 0, 1.12, 1.2},
                                                   {0, 0, 1.2, 2}, {0, 1, 2, 2.08}, {1, 1, 2.08, 3}}));
    // Nothing muted and no mix: no mix at all.
    for (auto& cut : video.cuts) cut.muted.reset();
    EXPECT_TRUE(footageRamps(video).empty());
    // A mix with every level absent: one steady ramp over the whole video.
    video.look = Look();
    video.look->mix = Mix();
    EXPECT_EQ(footageRamps(video), (std::vector<R>{{1, 1, 0, 3}}));
}

TEST(SoundMix, AnOverlayThatMutesSilencesTheFootageWhileItPlays) {
    Video video;
    video.cuts = {Cut{.source = Uuid::random(), .start = 0, .end = 3}};
    Plan plan;
    plan.overlays.emplace_back(1, 2, Overlay{.mute = true}, Book(), PlaybookValues());
    using R = std::tuple<float, float, double, double>;
    EXPECT_EQ(footageRamps(video, plan),
              (std::vector<R>{{1, 1, 0, 0.92}, {1, 0, 0.92, 1}, {0, 0, 1, 2}, {0, 1, 2, 2.08}, {1, 1, 2.08, 3}}));
    // The same overlay leaving the sound on: nothing to shape.
    plan.overlays.front().overlay.mute.reset();
    EXPECT_TRUE(footageRamps(video, plan).empty());
}

TEST(SoundMix, MusicDipsUnderSpeech) {
    const std::vector<TimeSpan> speech = SoundCues::speech(
        {CaptionCue{.start = 0, .end = 1}, CaptionCue{.start = 1.3, .end = 2}, CaptionCue{.start = 5, .end = 6}});
    EXPECT_EQ(pairs(speech), (std::vector<std::pair<double, double>>{{0, 2}, {5, 6}}));
    EXPECT_DOUBLE_EQ(SoundCues::dip(5.5, speech, 0.2), 0.2);
    EXPECT_NEAR(SoundCues::dip(6.125, speech, 0.2), 0.6, 1e-9);
    EXPECT_DOUBLE_EQ(SoundCues::dip(6.25, speech, 0.2), 1);
    EXPECT_DOUBLE_EQ(SoundCues::dip(5.5, speech, std::nullopt), 1);
}

TEST(SoundMix, AMutedCutIsSilentBetweenItsFades) {
    Project project;
    const Uuid s = mediaTest::addSource(project, TestMedia::frames());
    Video video;
    video.cuts = {Cut{.source = s, .start = 0, .end = 1}, Cut{.source = s, .start = 0, .end = 1, .muted = true},
                  Cut{.source = s, .start = 0, .end = 1}};
    auto made = VideoComposition::make(video, project, {}, "", std::nullopt, 30.0);
    CompositionRenderer renderer(std::move(made.asset), std::move(made.video), std::move(made.audioMix), 1);
    EXPECT_GT(mixPeak(renderer.sound(0.2, 0.8)), 0.1F);
    EXPECT_EQ(mixPeak(renderer.sound(1.0, 2.0)), 0.0F);
    EXPECT_GT(mixPeak(renderer.sound(2.2, 2.8)), 0.1F);
    // The same sound with a new mix and no rebuild: the footage everywhere.
    renderer.setAudioMix(std::nullopt);
    EXPECT_GT(mixPeak(renderer.sound(1.2, 1.8)), 0.1F);
}

TEST(SoundMix, SoundWithoutPictureIsHeardAtItsCuts) {
    Project project;
    const Uuid tone = mediaTest::addSource(project, TestMedia::sound());
    const Uuid picture = mediaTest::addSource(project, TestMedia::mute());
    Video video;
    video.cuts = {Cut{.source = picture, .start = 0, .end = 1}, Cut{.source = tone, .start = 1, .end = 2}};
    auto made = VideoComposition::make(video, project, {}, "", std::nullopt, 30.0);
    EXPECT_EQ(made.asset.duration(), 1200);
    CompositionRenderer renderer(std::move(made.asset), std::move(made.video), std::move(made.audioMix), 1);
    EXPECT_EQ(mixPeak(renderer.sound(0, 1)), 0.0F);
    EXPECT_GT(mixPeak(renderer.sound(1, 2)), 0.1F);
}

}  // namespace
}  // namespace tarvi
