#include "platform/media/MovieExporter.h"

#include <gtest/gtest.h>

#include "platform/system/Cancelled.h"
#include "platform/system/Files.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

TEST(MovieExporter, CancellingMidwayLeavesThePreviousMovieAndNoPartialFile) {
    TemporaryFolder folder;
    const Path movie = folder.path() / "movie.mp4";
    Files::writeAtomically(movie, "the previous movie");
    std::stop_source stop;
    std::atomic<int> drawn{0};
    Composition composition;
    composition.insertEmpty(0, 3 * kTicksPerSecond);
    VideoCompositionSettings settings;
    settings.frameDuration = {1, 30};
    settings.renderSize = {32, 32};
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

}  // namespace
}  // namespace tarvi
