#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/Editor/Player/SoundWorker.h"
#include "app/Editor/Player/SourceComposition.h"
#include "app/Support/WaitFor.h"
#include "platform/media/SoundStream.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

constexpr auto kChunkFrames = static_cast<std::size_t>(SoundWorker::kChunk * SoundStream::kRate);

// The sound of a composition at no gain.
std::shared_ptr<const AudioMix> silenced(const Composition& composition) {
    auto mix = std::make_shared<AudioMix>();
    for (const auto& track : composition.tracks())
        if (track.kind == TrackKind::sound)
            mix->inputParameters.push_back({.trackId = track.id,
                                            .ramps = {{.startVolume = 0,
                                                       .endVolume = 0,
                                                       .range = {0, 100 * kTicksPerSecond}}}});
    return mix;
}

std::vector<float> firstChunk(SoundWorker& worker) {
    std::optional<std::vector<float>> chunk;
    EXPECT_TRUE(waitFor([&] { return (chunk = worker.take()).has_value(); }));
    return chunk.value_or(std::vector<float>{});
}

// What the worker readied while the player rested is kept when play starts from the same place
// with the same sound, without opening the files again; anything else is mixed anew, never played
// from what was readied. The footage is removed once the sound is readied, so that sound mixed
// anew is silence and sound kept is the tone.
TEST(SoundWorker, KeepsWhatItMixedOnlyForTheSamePlaceAndSound) {
    const TemporaryFolder folder;
    const std::filesystem::path footage = folder.path() / "footage.mp4";
    SourceComposition source = SourceComposition::make(TestMedia::frames());
    auto renderer = std::make_shared<CompositionRenderer>(std::move(source.asset), std::move(source.video),
                                                          std::nullopt, 1);
    const std::shared_ptr<const AudioMix> unchanged = std::make_shared<AudioMix>();
    const std::vector<float> tone = SoundStream(renderer->composition(), unchanged, 0.5).read(kChunkFrames);
    ASSERT_GT(std::abs(tone[200]), 0.01f) << "frames() has a tone";
    const std::vector<float> silence(tone.size(), 0.0f);

    struct Case {
        const char* name;
        double from;
        bool silenced;
        bool takeFirst;  // a chunk of the readied run was taken before play
        const std::vector<float>& heard;
    };
    const Case cases[] = {
        {"the same place and sound", 0.5, false, false, tone},
        {"another place", 1.01, false, false, silence},
        {"another mix", 0.5, true, false, silence},
        {"some of it already taken", 0.5, false, true, silence},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        std::filesystem::copy_file(TestMedia::frames(), footage, std::filesystem::copy_options::overwrite_existing);
        SourceComposition copy = SourceComposition::make(footage);
        auto played = std::make_shared<CompositionRenderer>(std::move(copy.asset), std::move(copy.video),
                                                            std::nullopt, 1);
        SoundWorker worker;
        worker.start(played, unchanged, 0.5);
        ASSERT_TRUE(waitFor([&] { return worker.ready() >= 0.5; }));
        if (each.takeFirst) firstChunk(worker);
        std::filesystem::remove(footage);
        worker.start(played, each.silenced ? silenced(played->composition()) : unchanged, each.from);
        EXPECT_EQ(firstChunk(worker), each.heard);
    }
}

// A change of tempo in a run goes on from the sound the worker mixed, stretched again, rather than
// opening the files and reading up to there again: with the footage gone once play has started,
// the new tempo's first chunk is still the tone, from where the change asks, not silence. Going
// on from a place it no longer has (long before the sound taken) mixes anew, as start() does.
TEST(SoundWorker, AChangeOfTempoGoesOnFromTheSoundMixed) {
    const TemporaryFolder folder;
    const std::filesystem::path footage = folder.path() / "footage.mp4";
    struct Case {
        const char* name;
        double from;  // the second chunk's place, 0.05 s into the run, or far before it
        bool tone;
    };
    const Case cases[] = {{"from what was mixed", 0.55, true}, {"from before it", 0.1, false}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        std::filesystem::copy_file(TestMedia::frames(), footage, std::filesystem::copy_options::overwrite_existing);
        SourceComposition copy = SourceComposition::make(footage);
        auto played =
            std::make_shared<CompositionRenderer>(std::move(copy.asset), std::move(copy.video), std::nullopt, 1);
        SoundWorker worker;
        worker.start(played, std::make_shared<AudioMix>(), 0.5);
        ASSERT_TRUE(waitFor([&] { return worker.ready() >= 0.5; }));
        firstChunk(worker);
        std::filesystem::remove(footage);
        worker.changeTempo(each.from, 2);
        const std::vector<float> chunk = firstChunk(worker);
        ASSERT_GT(chunk.size(), 400u);
        float loudest = 0;
        for (std::size_t sample = 200; sample < chunk.size(); ++sample) loudest = std::max(loudest, std::abs(chunk[sample]));
        EXPECT_EQ(loudest > 0.01f, each.tone) << loudest;
    }
}

}  // namespace
}  // namespace tarvi
