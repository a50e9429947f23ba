/*
 * Checks how a curve of sound levels is measured, cached and queried. A curve is one byte per time
 * window plus the number of windows per second, and it comes either from a media file or from a
 * cache file named after the source's id. The tests that cache work in a folder of their own, so
 * an entry left by one cannot answer for another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Intake/Loudness.h"
#include "platform/media/MediaError.h"
#include "platform/system/Cancelled.h"
#include "platform/system/Files.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

Source measuredSourceAt(const Path& file, Uuid id = Uuid::random()) {
    Source source;
    source.id = id;
    source.path = file.string();
    return source;
}

TEST(Loudness, LevelsOfPeaks) {
    // The pairs fit a scale of 60 dB over 255 steps, rounded down: 3277 is a tenth of full scale,
    // −20 dB, so 255 × 40/60 = 170, while 32767 falls a hair short of 255 and gives 254.
    for (const auto& [peak, level] : std::vector<std::pair<int, int>>{
             {32768, 255}, {32767, 254}, {3277, 170}, {328, 85}, {1, 0}, {0, 0}, {33, 0}}) {
        EXPECT_EQ(Loudness::levelOfPeak(peak), level) << peak;
    }
}

TEST(Loudness, MeasuresWholeWindowsOnly) {
    // 2.55 s at 8000 Hz: 20,400 samples make 25 windows of 800; the last 400 make none.
    const auto levels = Loudness::measure(TestMedia::sound(), 10);
    ASSERT_EQ(levels.size(), 25u);
    // The sine's amplitude is 1/8 of full scale: about −18 dB.
    for (auto level : levels) EXPECT_NEAR(level, 178, 1);
    // At 100 windows a second a window holds 80 samples, and 20,400 / 80 = 255 leaves nothing
    // over.
    EXPECT_EQ(Loudness::ofFile(TestMedia::sound()).levels.size(), 255u);
    EXPECT_EQ(Loudness::ofFile(TestMedia::sound()).rate, 100);
}

TEST(Loudness, CachesBySourceIdAndReadsTheCacheBack) {
    TemporaryFolder cache;
    const Uuid id = Uuid::random();
    const Loudness measured = Loudness::of(measuredSourceAt(TestMedia::sound(), id), cache.path());
    EXPECT_EQ(measured.levels.size(), 25u);
    const Path file = cache.path() / "loudness" / (id.text() + ".bin");
    EXPECT_EQ(Files::read(file), measured.levels);
    // A cache of 3 bytes wins over the media file, even one that does not exist.
    Files::writeAtomically(file, Bytes{1, 2, 3});
    // The file holds the levels alone, so a curve read back gets the rate of 10.
    EXPECT_EQ(Loudness::of(measuredSourceAt("/no/such.mov", id), cache.path()), (Loudness{{1, 2, 3}, 10}));
}

TEST(Loudness, FilesWithoutSoundGiveAnEmptyCachedCurve) {
    TemporaryFolder cache;
    const Uuid id = Uuid::random();
    EXPECT_TRUE(Loudness::of(measuredSourceAt(TestMedia::mute(), id), cache.path()).levels.empty());
    // A source without sound still gets a file, of no bytes, which sets it apart from one not
    // measured yet.
    EXPECT_TRUE(Files::exists(Loudness::cacheFile(cache.path(), id)));
    EXPECT_TRUE(Files::read(Loudness::cacheFile(cache.path(), id)).empty());
}

TEST(Loudness, FailuresAndCancellationCacheNothing) {
    TemporaryFolder cache;
    const Uuid id = Uuid::random();
    EXPECT_THROW(Loudness::of(measuredSourceAt(cache.path() / "missing.mov", id), cache.path()), MediaError);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(Loudness::of(measuredSourceAt(TestMedia::sound(), id), cache.path(), stop.get_token()), Cancelled);
    EXPECT_FALSE(Files::exists(Loudness::cacheFile(cache.path(), id)));
    // Without a cache folder nothing is written anywhere.
    EXPECT_EQ(Loudness::of(measuredSourceAt(TestMedia::sound(), id), std::nullopt).levels.size(), 25u);
}

TEST(Loudness, LevelAndAmplitudeOfASpan) {
    const Loudness curve{{10, 20, 30}, 10};
    // Windows are 0.1 s wide here. The span touches windows 0 and 1 and takes the louder, 20.
    EXPECT_DOUBLE_EQ(curve.level(0.05, 0.15), 20 / 255.0);
    EXPECT_DOUBLE_EQ(curve.level(-5, -1), 0);
    EXPECT_DOUBLE_EQ(curve.level(0, 100), 30 / 255.0);
    EXPECT_DOUBLE_EQ(curve.level(0.31, 0.5), 0);
    EXPECT_DOUBLE_EQ(Loudness{}.level(0, 10), 0);
    EXPECT_DOUBLE_EQ((Loudness{{0, 0}, 10}).amplitude(0, 1), 0);
    // Level 1 lies 60/255 dB above −60 dB, which is an amplitude of about 0.00103. Level 0 gives
    // exactly 0, not the 0.001 of −60 dB. A span of no length still reads the window it lies in.
    EXPECT_NEAR((Loudness{{1}, 10}).amplitude(0, 0), 0.00103, 0.00001);
    EXPECT_DOUBLE_EQ((Loudness{{255}, 10}).amplitude(0, 0), 1.0);
}

}  // namespace
}  // namespace tarvi
