#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/Editor/PreviewVolume.h"
#include "app/Editor/QtClock.h"
#include "app/Support/MemoryVolumeStore.h"
#include "app/Support/PrivateSound.h"
#include "app/Support/SoundRecorder.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Library/Listener.h"
#include "app/Window/Library/PcmListenerBackend.h"
#include "platform/sound/SoundOutput.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// One side (0 left, 1 right) of interleaved stereo samples, on both sides.
std::vector<float> oneSide(std::span<const float> stereo, int side) {
    std::vector<float> heard(stereo.size());
    for (std::size_t frame = 0; frame + 1 < stereo.size(); frame += SoundOutput::kChannels)
        heard[frame] = heard[frame + 1] = stereo[frame + static_cast<std::size_t>(side)];
    return heard;
}

// Waits on the steady clock until `at`, the sound going on.
bool waitUntil(double at) {
    return waitFor([at] { return steadyNow() >= at; }, 10000);
}

// A listen clicked while another plays stops it at once: the first sound ends as the second is
// clicked, rather than playing on until the second is heard.
TEST_F(PrivateSound, ANewListenStopsTheOneBeforeAtOnce) {
    SoundRecorder recorder;
    ASSERT_TRUE(recorder.recording());
    const TemporaryFolder folder;
    // The first heard on the left only, the second on the right only.
    const std::filesystem::path first = folder.path() / "first.wav";
    const std::filesystem::path second = folder.path() / "second.wav";
    TestMedia::ffmpeg("-f lavfi -i sine=frequency=440:duration=2 -af 'pan=stereo|c0=c0' -ar 48000 '" + first.string() +
                      "'");
    TestMedia::ffmpeg("-f lavfi -i sine=frequency=660:duration=2 -af 'pan=stereo|c1=c0' -ar 48000 '" +
                      second.string() + "'");
    QtClock clock;
    MemoryVolumeStore::Values stored;
    PreviewVolume volume{std::make_unique<MemoryVolumeStore>(stored)};
    Listener listener(std::make_unique<PcmListenerBackend>(clock), clock, volume);
    ASSERT_TRUE(waitFor([&] { return recorder.samples().size() > SoundOutput::kRate * SoundOutput::kChannels / 2; },
                        10000));
    for (int tried = 0; tried < 3; ++tried) {
        const std::size_t recordedFrom = recorder.samples().size();
        const auto firstHeardSoFar = [&] {
            const std::vector<float> samples = recorder.samples();
            return heardStretch(oneSide(std::span<const float>(samples).subspan(recordedFrom), 0)).first >= 0;
        };
        listener.play(first, 0);
        // Clicked while the first plays, however long a loaded machine takes to start it.
        ASSERT_TRUE(waitFor(firstHeardSoFar, 10000)) << "the first was never heard";
        const double secondClick = steadyNow();
        listener.play(second, 0);
        ASSERT_TRUE(waitUntil(secondClick + 0.6));
        listener.stop();
        ASSERT_TRUE(waitUntil(steadyNow() + 0.3));

        const std::vector<float> samples = recorder.samples();
        const std::span<const float> recorded = std::span<const float>(samples).subspan(recordedFrom);
        const HeardStretch firstHeard = heardStretch(oneSide(recorded, 0));
        const HeardStretch secondHeard = heardStretch(oneSide(recorded, 1));
        ASSERT_GE(secondHeard.first, 0) << "the second was never heard";
        const auto playedAt = [&](double seconds) {
            return recorder.playedAt(recordedFrom / SoundOutput::kChannels +
                                     static_cast<std::size_t>(seconds * SoundOutput::kRate));
        };
        EXPECT_LT(playedAt(firstHeard.last), secondClick + 0.05) << "the first played on";
    }
}

}  // namespace
}  // namespace tarvi
