#include "platform/media/CompositionRenderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <numeric>
#include <optional>
#include <string>

#include "platform/system/Files.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

constexpr int kRate = 30;
constexpr Ticks kTicksPerFrame = kTicksPerSecond / kRate;

std::int64_t indexOf(const FrameRequest& request) { return std::llround(request.compositionTime() * kRate); }

// Frames drawn flat grey, frame k at level 8k, some with more work than others so that later
// frames often finish first; 64 rows high, so that the encoder's pictures are made in bands.
CompositionRenderer greyFrames(int frames, int threads) {
    Composition composition;
    composition.insertEmpty(0, frames * kTicksPerFrame);
    VideoCompositionSettings settings;
    settings.frameDuration = {1, kRate};
    settings.renderSize = {16, 64};
    settings.compositor = [](const FrameRequest& request) {
        const std::int64_t k = indexOf(request);
        std::atomic<std::uint32_t> work{0};
        for (std::int64_t i = 0; i < (k % 4) * 20'000; ++i) work.fetch_add(1, std::memory_order_relaxed);
        graphics::PixelBuffer pixels(16, 64);
        const auto level = static_cast<std::uint32_t>(8 * k);
        std::fill(pixels.pixels().begin(), pixels.pixels().end(), graphics::Pixel::pack(255, level, level, level));
        pixels.setOpaque(true);
        return graphics::Image(std::move(pixels));
    };
    return CompositionRenderer(std::move(composition), std::move(settings), std::nullopt, threads);
}

// The frames movie (or another) in one picture track, its parts (source start, length) laid end
// to end, drawn at 320 × 240 as the source shows them, by two threads.
CompositionRenderer framesMovieParts(const std::vector<std::pair<Ticks, Ticks>>& parts,
                                     std::shared_ptr<DecoderCache> decoders = {},
                                     const Path& file = TestMedia::frames()) {
    Composition composition;
    VideoCompositionSettings settings;
    const int track = composition.addTrack(TrackKind::picture);
    Ticks at = 0;
    for (const auto& [sourceStart, length] : parts) {
        composition.insert(track, file, sourceStart, length, at);
        at += length;
    }
    settings.instructions.push_back(std::make_shared<CompositionInstruction>(TickRange{0, at}, std::vector<int>{track}));
    settings.frameDuration = {1, kRate};
    settings.renderSize = {320, 240};
    settings.compositor = [track](const FrameRequest& request) {
        const auto source = request.sourceFrame(track);
        if (!source) throw std::runtime_error("no source picture");
        return *source;
    };
    return CompositionRenderer(std::move(composition), std::move(settings), std::nullopt, 2, std::move(decoders));
}

TEST(CompositionRenderer, FramesReachTheCallerInOrderUnderManyThreads) {
    constexpr int kFrames = 30;
    CompositionRenderer renderer = greyFrames(kFrames, 16);
    std::vector<std::int64_t> order;
    renderer.frames(0, kFrames, [&](std::int64_t k, graphics::PixelBuffer&& pixels) {
        order.push_back(k);
        EXPECT_EQ(graphics::Pixel::red(pixels.at(5, 5)), 8 * k);
    });
    std::vector<std::int64_t> expected(kFrames);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);

    // The encoder's pictures too: in order, stamped with their index, the grey as limited-range luma.
    order.clear();
    renderer.pictures(0, kFrames, [&](std::int64_t k, ffmpeg::FramePtr&& picture) {
        order.push_back(k);
        EXPECT_EQ(picture->pts, k);
        EXPECT_EQ(picture->format, AV_PIX_FMT_YUV420P);
        for (int y : {5, 60}) EXPECT_NEAR(picture->data[0][y * picture->linesize[0] + 5], 16 + 8 * k * 219 / 255.0, 1.0) << k;
    });
    EXPECT_EQ(order, expected);
}

// A frame wanted alone is drawn a band of rows at a time on every thread at once: it must be the
// frame a run draws, across band edges that a scaled picture's filtering reads over, down to a
// last band of fewer rows, with the part the picture leaves clear still clear.
TEST(CompositionRenderer, AFrameWantedAloneIsTheFrameARunDraws) {
    Composition composition;
    composition.insertEmpty(0, 2 * kTicksPerFrame);
    VideoCompositionSettings settings;
    settings.frameDuration = {1, kRate};
    settings.renderSize = {40, 150};
    settings.compositor = [](const FrameRequest&) {
        graphics::PixelBuffer pixels(23, 71);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                pixels.at(x, y) = graphics::Pixel::pack(255, (x * 11) % 256, (y * 3) % 256, (x * y) % 256);
        pixels.setOpaque(true);
        return graphics::Image(std::move(pixels)).transformed(graphics::Affine::scale(1.5, 1.9)).translated(0.3, 7.6);
    };
    CompositionRenderer renderer(std::move(composition), std::move(settings), std::nullopt, 3);
    std::optional<graphics::PixelBuffer> ofARun;
    renderer.frames(0, 1, [&](std::int64_t, graphics::PixelBuffer&& pixels) { ofARun = std::move(pixels); });
    const graphics::PixelBuffer alone = renderer.frame(0);
    ASSERT_TRUE(ofARun);
    EXPECT_EQ(alone.width(), 40);
    EXPECT_EQ(alone.height(), 150);
    EXPECT_EQ(alone.pixels(), ofARun->pixels());
    EXPECT_FALSE(alone.opaque());
    EXPECT_EQ(alone.at(39, 0), 0U) << "beyond the picture the frame stays clear";
}

// Sources of moving test pictures, each in colours of its own, 1 s at 25 fps.
std::vector<Path> distinctSources(const Path& folder, int count) {
    std::string outputs;
    std::vector<Path> files;
    for (int i = 0; i < count; ++i) {
        files.push_back(folder / ("source" + std::to_string(i) + ".mp4"));
        outputs += " -map 0 -vf hue=h=" + std::to_string(i * 17) + " -c:v libx264 -preset ultrafast -g 5 '" +
                   files.back().string() + "'";
    }
    TestMedia::ffmpeg("-f lavfi -i testsrc2=size=64x48:rate=25:duration=1" + outputs);
    return files;
}

// A composition cutting between the sources in turn, twice round, each cut 0.1 s from a later
// place in its source than the last; the compositor shows the cut's source picture.
std::pair<Composition, VideoCompositionSettings> alternatingCuts(const std::vector<Path>& sources) {
    Composition composition;
    VideoCompositionSettings settings;
    std::vector<int> tracks;
    for (std::size_t i = 0; i < sources.size(); ++i) tracks.push_back(composition.addTrack(TrackKind::picture));
    const Ticks length = 6 * kTicksPerFrame / 2;  // 0.1 s
    Ticks at = 0;
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < sources.size(); ++i) {
            composition.insert(tracks[i], sources[i], round * kTicksPerSecond / 2, length, at);
            settings.instructions.push_back(
                std::make_shared<CompositionInstruction>(TickRange{at, length}, std::vector<int>{tracks[i]}));
            at += length;
        }
    settings.frameDuration = {1, kRate};
    settings.renderSize = {64, 48};
    settings.compositor = [](const FrameRequest& request) {
        const auto source = request.sourceFrame(request.instruction()->requiredSourceTrackIds.front());
        if (!source) throw std::runtime_error("no source picture");
        return *source;
    };
    return {std::move(composition), std::move(settings)};
}

std::vector<graphics::PixelBuffer> allFrames(const std::vector<Path>& sources, const std::shared_ptr<DecoderCache>& decoders) {
    auto [composition, settings] = alternatingCuts(sources);
    CompositionRenderer renderer(std::move(composition), std::move(settings), std::nullopt, 0, decoders);
    std::vector<graphics::PixelBuffer> frames;
    renderer.frames(0, renderer.frameCount(),
                    [&](std::int64_t, graphics::PixelBuffer&& pixels) { frames.push_back(std::move(pixels)); });
    return frames;
}

TEST(CompositionRenderer, ManySourcesReadWithABoundedNumberOfDecodersGiveTheSameFrames) {
    TemporaryFolder folder;
    const std::vector<Path> sources = distinctSources(folder.path(), 20);
    const auto bounded = std::make_shared<DecoderCache>(8);
    const auto unbounded = std::make_shared<DecoderCache>(100);
    const std::vector<graphics::PixelBuffer> withBound = allFrames(sources, bounded);
    const std::vector<graphics::PixelBuffer> withoutBound = allFrames(sources, unbounded);
    EXPECT_LE(bounded->mostOpen(), 8);
    EXPECT_EQ(unbounded->mostOpen(), 20);
    EXPECT_EQ(bounded->openCount(), 0);  // the renderer closed its decoders when it went
    ASSERT_EQ(withBound.size(), 120U);
    ASSERT_EQ(withoutBound.size(), withBound.size());
    for (std::size_t k = 0; k < withBound.size(); ++k) EXPECT_EQ(withBound[k].pixels(), withoutBound[k].pixels()) << k;
    // Neighbouring cuts come from different sources: equal frames would prove nothing.
    EXPECT_NE(withBound[0].pixels(), withBound[3].pixels());
}

// Fast play reads every few frames and passes over the source pictures in between that no
// other picture refers to. Over a source with B-pictures, some referred to and some not, in two
// cuts, the second further on in the source, every frame it shows equals the still of that frame.
TEST(CompositionRenderer, FramesReadByLeapsEqualTheirStills) {
    const Ticks second = kTicksPerSecond;
    const auto cutTwice = [second] { return framesMovieParts({{0, second * 3 / 4}, {second, second * 3 / 4}}); };
    CompositionRenderer stills = cutTwice();
    std::vector<graphics::PixelBuffer::Words> still;
    for (std::int64_t k = 0; k < stills.frameCount(); ++k) still.push_back(stills.frame(k).pixels());
    // Frames of the second cut differ from the first's: a picture from the wrong place shows.
    ASSERT_NE(still[0], still[30]);
    for (std::int64_t stride : {2, 3, 5, 8}) {
        CompositionRenderer run = cutTwice();
        for (std::int64_t k = stride / 2; k < run.frameCount(); k += stride)
            EXPECT_EQ(run.runFrame(k, k + stride).pixels(), still[static_cast<std::size_t>(k)])
                << "frame " << k << " every " << stride;
    }
}

// From a still, runs either way begin with the still's decoder, which keeps the pictures just
// before its own (decoded whole, none passed over) and reads on after it: the frames of the first
// stretch of backward play and of forward play open no decoder of their own, which would go back
// to a key picture, and equal the stills of their frames. The source's key pictures are 0.4 s
// apart, its B-pictures some referred to and some not.
TEST(CompositionRenderer, RunsFromAStillTakeThePicturesItsDecoderHolds) {
    const auto renderer = [](std::shared_ptr<DecoderCache> decoders) {
        return framesMovieParts({{0, kTicksPerSecond * 3 / 2}}, std::move(decoders));
    };
    CompositionRenderer stills = renderer({});
    const auto decoders = std::make_shared<DecoderCache>();
    CompositionRenderer run = renderer(decoders);
    // Frame 35 shows the source's picture at 1.16 s, 9 after its key picture at 0.8 s.
    constexpr std::int64_t kStill = 35;
    run.frame(kStill);
    ASSERT_EQ(decoders->openCount(), 1);
    // The pictures kept whole go back to the first after 0.8 s, and the key picture met on the
    // way is kept too; the one before it and the next one are not decoded.
    EXPECT_TRUE(run.holds(kStill - 9));
    EXPECT_TRUE(run.holds(kStill - 11));
    EXPECT_FALSE(run.holds(kStill - 12));
    EXPECT_FALSE(run.holds(kStill + 2));
    std::vector<std::int64_t> drawn;
    run.frames(kStill - 9, kStill, [&](std::int64_t k, graphics::PixelBuffer&& pixels) {
        drawn.push_back(k);
        EXPECT_EQ(pixels.pixels(), stills.frame(k).pixels()) << "frame " << k << " going back";
    });
    EXPECT_EQ(drawn.size(), 9U);
    EXPECT_EQ(decoders->openCount(), 1) << "going back";
    run.frame(kStill);
    for (std::int64_t k = kStill + 1; k < kStill + 6; ++k)
        EXPECT_EQ(run.runFrame(k, k + 1).pixels(), stills.frame(k).pixels()) << "frame " << k << " going on";
    EXPECT_EQ(decoders->openCount(), 1) << "going on";
}

// A renderer standing in for another (a video rebuilt after an edit) takes over the decoders of
// the files it reads on the same tracks, where they stand, and draws its frames with them, right,
// opening none; the decoder of a file it no longer reads closes with the renderer before.
TEST(CompositionRenderer, ARendererStandingInForAnotherTakesOverTheDecodersOfTheFilesItReads) {
    TemporaryFolder folder;
    const std::vector<Path> sources = distinctSources(folder.path(), 2);
    const auto decoders = std::make_shared<DecoderCache>();
    const auto rendererOf = [](const std::vector<Path>& files, std::shared_ptr<DecoderCache> cache) {
        auto [composition, settings] = alternatingCuts(files);
        return std::make_unique<CompositionRenderer>(std::move(composition), std::move(settings), std::nullopt, 2,
                                                     std::move(cache));
    };
    auto before = rendererOf(sources, decoders);
    // Three frames of each source's first cut, read by the run decoders.
    for (std::int64_t k = 0; k < 6; ++k) before->runFrame(k, k + 1);
    ASSERT_EQ(decoders->openCount(), 2);
    const int opened = decoders->timesOpened();

    auto after = rendererOf({sources[0]}, decoders);
    after->takeOverDecoders(*before);
    before.reset();
    EXPECT_EQ(decoders->openCount(), 1) << "the decoder of the file no longer read stays open";
    const auto fresh = rendererOf({sources[0]}, {});
    for (std::int64_t k = 0; k < after->frameCount(); ++k)
        EXPECT_EQ(after->runFrame(k, k + 1).pixels(), fresh->frame(k).pixels()) << "frame " << k;
    EXPECT_EQ(decoders->timesOpened(), opened) << "a decoder was opened afresh";
}

// A renderer standing in for another leaves it a decoder readying a picture for it: that readying
// is not one the new renderer started, which it could neither wait for nor stop. Readying the
// same picture itself, it waits until the picture is there.
TEST(CompositionRenderer, ARendererStandingInForAnotherReadiesThePicturesItNeedsItself) {
    TemporaryFolder folder;
    // One key picture: readying 3.5 s in decodes 105 pictures from it.
    const Path file = folder.path() / "one-key.mp4";
    TestMedia::ffmpeg("-f lavfi -i testsrc2=size=1280x720:rate=30:duration=4 -c:v libx264 -preset ultrafast -g 300 '" +
                      file.string() + "'");
    constexpr std::int64_t kPlace = 105;
    const auto decoders = std::make_shared<DecoderCache>();
    CompositionRenderer after = framesMovieParts({{0, 4 * kTicksPerSecond}}, decoders, file);
    {
        CompositionRenderer before = framesMovieParts({{0, 4 * kTicksPerSecond}}, decoders, file);
        before.readyRunFrame(kPlace);
        after.takeOverDecoders(before);
    }
    after.readyRunFrame(kPlace);
    ASSERT_TRUE(after.awaitReadied({}));
    EXPECT_TRUE(after.holds(kPlace)) << "the wait for the picture readied ended before it was there";
}

}  // namespace
}  // namespace tarvi
