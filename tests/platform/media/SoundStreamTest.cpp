#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <unistd.h>

#include "platform/media/CompositionRenderer.h"
#include "platform/media/SoundStream.h"
#include "platform/system/ProcessEnd.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// Two spans of the test tone laid on one track with a gap between, the second faded in, and a
// second track under part of it.
Composition twoSpans(AudioMix& mix) {
    Composition composition;
    const int first = composition.addTrack(TrackKind::sound);
    composition.insert(first, TestMedia::frames(), ticksOf(0.2), ticksOf(0.8), 0);
    composition.insert(first, TestMedia::frames(), ticksOf(1.0), ticksOf(0.7), ticksOf(1.0));
    const int second = composition.addTrack(TrackKind::sound);
    composition.insert(second, TestMedia::sound(), 0, ticksOf(1.0), ticksOf(0.5));
    AudioMixInputParameters fade{.trackId = first};
    fade.setVolumeRamp(0, 1, {ticksOf(1.0), ticksOf(0.3)});
    mix.inputParameters.push_back(fade);
    return composition;
}

TEST(SoundStream, ReadingOnInChunksHearsWhatRandomAccessMixes) {
    AudioMix mix;
    const Composition composition = twoSpans(mix);
    CompositionRenderer renderer(composition, VideoCompositionSettings{}, mix, 1);
    for (double from : {0.0, 0.35, 0.9}) {
        SoundStream stream(composition, std::make_shared<const AudioMix>(mix), from);
        std::vector<float> streamed;
        for (int i = 0; i < 20; ++i) {
            const auto chunk = stream.read(2400);
            ASSERT_EQ(chunk.size(), 4800U);
            streamed.insert(streamed.end(), chunk.begin(), chunk.end());
        }
        const auto mixed = renderer.sound(from, from + 1.0);
        ASSERT_EQ(streamed.size(), mixed.size());
        double worst = 0;
        double loudest = 0;
        for (std::size_t i = 0; i < mixed.size(); ++i) {
            worst = std::max(worst, static_cast<double>(std::abs(streamed[i] - mixed[i])));
            loudest = std::max(loudest, static_cast<double>(std::abs(mixed[i])));
        }
        EXPECT_GT(loudest, 0.1) << from;
        EXPECT_LT(worst, 1e-3) << from;
    }
}

// The tone cut in two at its half second and laid back end to end is heard as the tone laid
// whole, whether a read ends at the join or runs over it: the second half is read from its own
// opening of the file, and nothing is lost or doubled where the first is let go.
TEST(SoundStream, SpansOfOneFileEndToEndJoinWithoutAGap) {
    Composition whole;
    whole.insert(whole.addTrack(TrackKind::sound), TestMedia::sound(), ticksOf(0.2), ticksOf(1.0), 0);
    const std::vector<float> expected = SoundStream(whole, nullptr, 0).read(48000);
    Composition cut;
    const int track = cut.addTrack(TrackKind::sound);
    cut.insert(track, TestMedia::sound(), ticksOf(0.2), ticksOf(0.5), 0);
    cut.insert(track, TestMedia::sound(), ticksOf(0.7), ticksOf(0.5), ticksOf(0.5));
    for (const std::size_t chunk : {2400U, 7000U}) {
        SoundStream stream(cut, nullptr, 0);
        std::vector<float> heard;
        while (heard.size() < expected.size()) {
            const auto read = stream.read(chunk);
            heard.insert(heard.end(), read.begin(), read.end());
        }
        double worst = 0;
        for (std::size_t i = 0; i < expected.size(); ++i)
            worst = std::max(worst, static_cast<double>(std::abs(heard[i] - expected[i])));
        EXPECT_LT(worst, 1e-3) << chunk;
    }
}

TEST(SoundStream, AFileThatCannotBeReadIsSilence) {
    Composition composition;
    composition.insert(composition.addTrack(TrackKind::sound), "/nowhere/gone.wav", 0, ticksOf(1), 0);
    SoundStream stream(composition, nullptr, 0);
    const auto chunk = stream.read(4800);
    EXPECT_EQ(chunk.size(), 9600U);
    EXPECT_TRUE(std::all_of(chunk.begin(), chunk.end(), [](float s) { return s == 0; }));
}

// A read refused as the process ends (Quit while the preview readies its sound) leaves the rest
// of the span silent and the stream reading on, rather than waiting for ever on samples that never
// come, which held the quit. The end of the process is for good: the case runs in a process of its
// own, which an alarm ends if the stream stops getting on.
TEST(SoundStreamDeathTest, AReadRefusedAsTheProcessEndsLeavesTheRestOfTheSpanSilent) {
    EXPECT_EXIT(
        {
            Composition composition;
            composition.insert(composition.addTrack(TrackKind::sound), TestMedia::sound(), 0, ticksOf(2), 0);
            SoundStream stream(composition, nullptr, 0);
            static_cast<void>(stream.read(2400));
            ProcessEnd::begin();
            alarm(10);
            std::vector<float> last;
            for (int chunk = 0; chunk < 10; ++chunk) last = stream.read(2400);
            std::_Exit(std::all_of(last.begin(), last.end(), [](float s) { return s == 0; }) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tarvi
