#include "platform/media/MovieExporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/media/PcmReader.h"
#include "platform/system/Cancelled.h"
#include "platform/system/Files.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// Frames of flat grey, 32 × 32, at 30 fps.
VideoCompositionSettings greyFrames() {
    VideoCompositionSettings settings;
    settings.frameDuration = {1, 30};
    settings.renderSize = {32, 32};
    settings.compositor = [](const FrameRequest&) {
        graphics::PixelBuffer pixels(32, 32);
        pixels.setOpaque(true);
        return graphics::Image(std::move(pixels));
    };
    return settings;
}

TEST(MovieExporter, CancellingMidwayLeavesThePreviousMovieAndNoPartialFile) {
    TemporaryFolder folder;
    const Path movie = folder.path() / "movie.mp4";
    Files::writeAtomically(movie, "the previous movie");
    std::stop_source stop;
    std::atomic<int> drawn{0};
    Composition composition;
    composition.insertEmpty(0, 3 * kTicksPerSecond);
    VideoCompositionSettings settings = greyFrames();
    // The user cancels while a third of the frames are drawn, some of them already encoded.
    settings.compositor = [&](const FrameRequest&) {
        if (++drawn == 30) stop.request_stop();
        graphics::PixelBuffer pixels(32, 32);
        pixels.setOpaque(true);
        return graphics::Image(std::move(pixels));
    };
    CompositionRenderer renderer(std::move(composition), std::move(settings), std::nullopt);
    EXPECT_THROW(MovieExporter::write(renderer, movie, MovieSettings{}, {}, stop.get_token()), Cancelled);
    EXPECT_GE(drawn, 30);
    EXPECT_LT(drawn, 90);
    EXPECT_EQ(Files::read(movie).size(), 18U);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++entries;
    EXPECT_EQ(entries, 1);
}

// The sound is encoded on a thread of its own, a second at a time and a little ahead of the
// pictures: a tone that starts, stops and starts again must come out whole, in place, and end
// with the movie.
TEST(MovieExporter, TheSoundComesOutWholeAtItsTimes) {
    TemporaryFolder folder;
    const Path movie = folder.path() / "movie.mp4";
    Composition composition;
    const int sound = composition.addTrack(TrackKind::sound);
    composition.insert(sound, TestMedia::sound(), 0, ticksOf(1.0), ticksOf(0.5));
    composition.insert(sound, TestMedia::sound(), 0, ticksOf(1.0), ticksOf(3.5));
    composition.insertEmpty(ticksOf(4.5), ticksOf(0.5));
    CompositionRenderer renderer(std::move(composition), greyFrames(), std::nullopt);
    MovieExporter::write(renderer, movie, MovieSettings{}, {});

    auto reader = PcmReader::open(movie, SampleLayout::float32, 48000);
    ASSERT_TRUE(reader);
    std::vector<float> heard;
    for (auto chunk = reader->read(); !chunk.empty(); chunk = reader->read()) {
        const std::size_t start = heard.size();
        heard.resize(start + chunk.size() / sizeof(float));
        std::memcpy(heard.data() + start, chunk.data(), chunk.size());
    }
    EXPECT_NEAR(static_cast<double>(heard.size()), 5.0 * 48000, 1024);
    // How loud a tenth of a second from `seconds` on is.
    const auto loudness = [&](double seconds) {
        const auto first = static_cast<std::size_t>(seconds * 48000);
        double sum = 0;
        for (std::size_t i = first; i < first + 4800 && i < heard.size(); ++i) sum += heard[i] * heard[i];
        return std::sqrt(sum / 4800);
    };
    for (double at : {0.0, 0.3, 1.6, 2.0, 2.5, 3.0, 3.3, 4.6, 4.85}) EXPECT_LT(loudness(at), 0.01) << at;
    for (double at : {0.6, 1.0, 1.35, 3.6, 4.0, 4.35}) EXPECT_GT(loudness(at), 0.1) << at;
}

}  // namespace
}  // namespace tarvi
