/*
 * Checks the stills that a Filmstrip makes from a source's movie by second, and the two places
 * that keep them. make looks in memory, then for a JPEG file in the cache folder, then in the
 * movie, and gives null if none of them serves. still looks in memory alone, so it finds nothing
 * before a make. The step calculation stands apart and needs no movie.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/Intake/Filmstrip.h"
#include "platform/graphics/Jpeg.h"
#include "platform/system/Files.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// The random default id gives each source its own stills folder; a test that checks the path
// passes the id itself.
Source sourceAt(const Path& file, Uuid id = Uuid::random()) {
    Source source;
    source.id = id;
    source.path = file.string();
    return source;
}

// Counts direct entries only, and throws if the folder does not exist.
std::size_t entriesIn(const Path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(Filmstrip, WritesUprightSmallStillsUnderTheSourceId) {
    TemporaryFolder cache;
    const Uuid id = Uuid::random();
    Filmstrip strip(sourceAt(TestMedia::phone(), id), cache.path());
    EXPECT_FALSE(strip.still(0));
    const auto still = strip.make(0);
    ASSERT_TRUE(still);
    EXPECT_EQ(still->width, 90);
    EXPECT_EQ(still->height, 160);
    // This compares pointers, so still must hand out the picture held in memory and not a second
    // decoded copy.
    EXPECT_EQ(strip.still(0), still);
    const Path file = cache.path() / "stills" / id.text() / "0.jpg";
    ASSERT_TRUE(Files::exists(file));
    const auto written = Jpeg::decode(Files::read(file), PixelLayout::rgb);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->width, 90);
    EXPECT_EQ(entriesIn(file.parent_path()), 1u);  // no temporary file left behind
}

TEST(Filmstrip, FitsTheLongerSideInto320) {
    TemporaryFolder folder;
    const Path wide = folder.path() / "wide.mp4";
    // 640 × 360 is halved to bring the longer side to 320, which gives 320 × 180.
    TestMedia::ffmpeg("-f lavfi -i testsrc=s=640x360:r=10:d=1 -c:v libx264 -pix_fmt yuv420p '" + wide.string() + "'");
    // Without a cache folder the stills live in memory alone.
    Filmstrip strip(sourceAt(wide), std::nullopt);
    const auto still = strip.make(0);
    ASSERT_TRUE(still);
    EXPECT_EQ(still->width, 320);
    EXPECT_EQ(still->height, 180);
}

TEST(Filmstrip, NothingPastTheEndOrForAMissingMovie) {
    TemporaryFolder cache;
    Filmstrip strip(sourceAt(TestMedia::frames()), cache.path());
    // The movie is about two seconds long, so second 5 lies past its end while second 1 lies
    // within it. The failed make must leave no file, as a later make would look there first.
    EXPECT_FALSE(strip.make(5));
    EXPECT_FALSE(Files::exists(*strip.fileOf(5)));
    EXPECT_TRUE(strip.make(1));
    Filmstrip missing(sourceAt(cache.path() / "gone.mp4"), cache.path());
    EXPECT_FALSE(missing.make(0));
    EXPECT_FALSE(missing.still(0));
}

TEST(Filmstrip, ACorruptStillIsMadeAgainAndRewritten) {
    TemporaryFolder cache;
    Filmstrip strip(sourceAt(TestMedia::frames()), cache.path());
    const Path file = *strip.fileOf(1);
    Files::makeFolders(file.parent_path());
    // The broken file is in place before the first make, so memory cannot hide it. It has to be
    // replaced as well as passed over, or every new Filmstrip would meet it again.
    Files::writeAtomically(file, std::string_view("not a picture"));
    ASSERT_TRUE(strip.make(1));
    EXPECT_TRUE(Jpeg::decode(Files::read(file), PixelLayout::rgb));
}

TEST(Filmstrip, MemoryHoldsTheLast600StillsInTheOrderTheyCameIn) {
    TemporaryFolder cache;
    // The stills exist on disk only; the movie does not, so every still must come from its file.
    Filmstrip strip(sourceAt(cache.path() / "gone.mp4"), cache.path());
    const Bytes tiny = Jpeg::encode(VideoFrame::blank(2, 2, PixelLayout::rgb), 0.7);
    Files::makeFolders(strip.fileOf(0)->parent_path());
    // Writes 601 files, one more than memory holds. The tiny picture keeps this cheap.
    for (int second = 0; second <= 600; ++second) Files::writeAtomically(*strip.fileOf(second), tiny);
    for (int second = 0; second < 600; ++second) ASSERT_TRUE(strip.make(second));
    ASSERT_TRUE(strip.make(0));  // found in memory: does not move in the order
    // The 601st still pushes out second 0, the first to come in, even though it was asked for just
    // before.
    ASSERT_TRUE(strip.make(600));
    EXPECT_FALSE(strip.still(0));
    EXPECT_TRUE(strip.still(1));
    EXPECT_TRUE(strip.make(0));  // read back from disk
    // Second 0 came back as the newest, so second 1 was the oldest and had to go.
    EXPECT_FALSE(strip.still(1));
}

TEST(Filmstrip, ManyThreadsMakeStillsAtOnce) {
    TemporaryFolder cache;
    Filmstrip strip(sourceAt(TestMedia::frames()), cache.path());
    std::atomic<int> made = 0;
    {
        // The threads join when this vector is destroyed at the end of the block, so the count
        // below is final: 4 threads times 2 seconds make 8.
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&] {
                for (int second = 0; second < 2; ++second) made += strip.make(second) != nullptr;
            });
        }
    }
    EXPECT_EQ(made, 8);
    // Several threads may write the same file, so it must still be one whole picture.
    EXPECT_TRUE(Jpeg::decode(Files::read(*strip.fileOf(1)), PixelLayout::rgb));
}

TEST(Filmstrip, StepIsAPowerOfTwoCoveringOneTile) {
    struct Case {
        double tile, pointsPerSecond;
        std::int64_t step;
    };
    // The step is the seconds under one tile rounded up to a power of two: 60 / 10 = 6 gives 8,
    // and 60 / 600 gives 1, the smallest. A scale of zero or below gives 1048576 and NaN gives 1.
    // 1e300 / 1e-300 overflows to infinity and is held at 2^62, the largest power of two in a
    // signed 64-bit number.
    for (const Case& c : {Case{60, 10, 8}, Case{60, 30, 2}, Case{60, 60, 1}, Case{60, 600, 1}, Case{60, 0, 1048576},
                          Case{60, -3, 1048576}, Case{NAN, 10, 1}, Case{1e300, 1e-300, std::int64_t{1} << 62}}) {
        EXPECT_EQ(Filmstrip::step(c.tile, c.pointsPerSecond), c.step) << c.tile << " " << c.pointsPerSecond;
    }
}

}  // namespace
}  // namespace tarvi
