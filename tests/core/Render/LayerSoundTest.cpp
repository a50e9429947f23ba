/*
 * Checks how the sound of a playbook layer is put on a video's timeline, how loud it is, and what
 * is heard of it. Each test builds a one-cut video and a plan with a single overlay, then lets
 * SoundMix::add fill a composition and return the mix that levels it. The first two tests read the
 * tracks and volume ramps directly, and the last renders samples and measures their peak.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/Render/SoundMix.h"
#include "MediaProject.h"
#include "platform/media/CompositionRenderer.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

using mediaTest::tone;

// A video of one cut of `length` seconds.
Video videoOf(double length) {
    Video video;
    video.cuts = {Cut{.source = Uuid::random(), .start = 0, .end = length}};
    return video;
}

// A plan with one playbook in `folder` placed over start … end, holding the one layer. The
// playbook lasts 1 s, so placements of 1 s or more run at its own pace.
Plan planWith(const Path& folder, PlaybookLayer layer, double start, double end, PlaybookValues values = {}) {
    Book book;
    book.folder = folder;
    book.playbook.length = 1;
    book.playbook.layers = {std::move(layer)};
    Plan plan;
    plan.overlays.emplace_back(start, end, Overlay(), std::move(book), std::move(values));
    return plan;
}

// The largest distance from zero on either side, and 0 when there are no samples.
float peak(const std::vector<float>& samples) {
    float most = 0;
    for (float sample : samples) most = std::max(most, std::abs(sample));
    return most;
}

// Gives each test a new playbook folder with a 3 s and a 10 s tone. A third tone lies beside that
// folder, so the path that climbs out of it names a file that does exist and is refused for where
// it is.
class LayerSound : public ::testing::Test {
protected:
    void SetUp() override {
        book = folder.path() / "Book";
        Files::makeFolders(book);
        tone(book / "short.wav", 3);
        tone(book / "long.wav", 10);
        tone(folder.path() / "outside.wav", 3);
    }
    TemporaryFolder folder;
    Path book;
};

// With 3 s left to play, a sound runs to its end even after its overlay has gone, as 1 … 4 under
// an overlay of 1 … 2. Starting the 10 s file at 7 leaves the same 3 s and has the same effect.
// The whole 10 s file stops with the overlay, but not before 0.1 s. The video's end cuts both
// kinds: 5 + 3 would be 8, and the video ends at 6.
TEST_F(LayerSound, PlaysFromItsLayerStartForAsLongAsItsFileAndOverlayAllow) {
    const struct {
        std::string name;
        std::string sound;
        std::optional<double> from, start;
        double overlayStart, overlayEnd;
        // The span on the video and the offset into the file; none when it is left out.
        std::optional<std::tuple<double, double, double>> heard;
    } cases[] = {
        {"short sound outlives its overlay", "short.wav", {}, {}, 1, 2, {{1, 4, 0}}},
        {"long sound stops with its overlay", "long.wav", {}, {}, 1, 3, {{1, 3, 0}}},
        {"start into the file leaves a short sound", "long.wav", {}, 7, 1, 3, {{1, 4, 7}}},
        {"layer comes on late", "long.wav", 0.2, {}, 1, 3, {{1.2, 3, 0}}},
        {"long sound keeps 0.1 s at least", "long.wav", {}, {}, 1, 1.05, {{1, 1.1, 0}}},
        {"cut at the video's end", "short.wav", {}, {}, 5, 5.5, {{5, 6, 0}}},
        {"start beyond the file's end", "long.wav", {}, 9.97, 1, 3, {}},
        {"start before the file's beginning", "short.wav", {}, -1, 1, 3, {}},
        {"path climbing out of the playbook folder", "../outside.wav", {}, {}, 1, 2, {}},
        {"file not there", "gone.wav", {}, {}, 1, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybookLayer layer;
        layer.sound = c.sound;
        layer.from = c.from;
        layer.start = c.start;
        const Plan plan = planWith(book, layer, c.overlayStart, c.overlayEnd);
        Composition composition;
        // The mix is returned even when the layer gives no sound, so the number of tracks is what
        // tells whether one was added. A start of 9.97 leaves 0.03 s of the file and adds none.
        const auto mix = SoundMix::add(composition, videoOf(6), plan, {});
        ASSERT_TRUE(mix);
        ASSERT_EQ(composition.tracks().size(), c.heard ? 1U : 0U);
        if (!c.heard) continue;
        const auto& [a, end, o] = *c.heard;
        const auto& segment = composition.tracks()[0].segments.at(0);
        // Both sides are compared in ticks, so the seconds of the table need no tolerance.
        EXPECT_EQ(segment.target.start, ticksOf(a));
        EXPECT_EQ(segment.target.end(), ticksOf(end));
        EXPECT_EQ(segment.sourceStart, ticksOf(o));
    }
}

TEST_F(LayerSound, IsLevelledByTheOverlaysLaneAndItsVolume) {
    PlaybookLayer layer;
    // A name after the dollar sign is looked up in the overlay's values, here giving short.wav.
    layer.sound = "$clip";
    layer.volume = 0.8;
    const Plan plan = planWith(book, layer, 1, 2, {{"clip", "short.wav"}});
    Video video = videoOf(6);
    video.look = Look();
    video.look->mix = Mix{.overlays = 0.5};
    Composition composition;
    const auto mix = SoundMix::add(composition, video, plan, {});
    ASSERT_TRUE(mix);
    ASSERT_EQ(mix->inputParameters.size(), 1U);
    // The lane's 0.5 times the layer's 0.8 gives 0.4, which every ramp must hold from its start to
    // its end.
    EXPECT_EQ(mix->inputParameters[0].ramps.size(), 3U);
    for (const auto& ramp : mix->inputParameters[0].ramps) {
        EXPECT_FLOAT_EQ(ramp.startVolume, 0.4F);
        EXPECT_FLOAT_EQ(ramp.endVolume, 0.4F);
    }
    // The list of files resolves the value too and gives the full path in the playbook folder.
    EXPECT_EQ(SoundMix::files(video, plan), std::vector<Path>{book / "short.wav"});
}

TEST_F(LayerSound, IsHeardWhileItPlaysAndSilentWhenTheOverlaysLaneIsMuted) {
    tone(book / "one.wav", 1);
    PlaybookLayer layer;
    layer.sound = "one.wav";
    const Plan plan = planWith(book, layer, 1, 1.5);
    Video video = videoOf(3);
    // The composition has to be filled before it is moved into the renderer, together with the mix
    // made for it.
    const auto render = [&](const Video& heard) {
        Composition composition;
        auto mix = SoundMix::add(composition, heard, plan, {});
        return CompositionRenderer(std::move(composition), VideoCompositionSettings(), std::move(mix), 1);
    };
    // The 1 s tone outlasts its overlay of 1 … 1.5 and is heard over 1 … 2. Each measured span
    // keeps 0.1 s or more away from those edges. The tone peaks at 1/8 of full scale, so 0.125
    // clears the limit of 0.1.
    const CompositionRenderer playing = render(video.heard(false, true, {}, true));
    EXPECT_EQ(peak(playing.sound(0.2, 0.9)), 0.0F);
    EXPECT_GT(peak(playing.sound(1.1, 1.9)), 0.1F);
    EXPECT_EQ(peak(playing.sound(2.1, 2.9)), 0.0F);

    video.look = Look();
    video.look->mix = Mix();
    video.look->mix->toggleMute(Monitoring::Lane::overlays);
    const CompositionRenderer muted = render(video.heard(false, true, {}, true));
    // Muting leaves the track in place and takes away its level, so the two renderings have the
    // same tracks.
    EXPECT_EQ(muted.composition().tracks().size(), playing.composition().tracks().size());
    EXPECT_EQ(peak(muted.sound(1.1, 1.9)), 0.0F);
}

}  // namespace
}  // namespace tarvi
