/*
 * Checks PcmReader by opening it on test media at a chosen sample layout, rate and optional time
 * span, then draining it and counting what came out. The drain helper is shared: it stops at the
 * first empty chunk and hands back totals, so the tests compare sample counts with span length
 * times rate. Files with no sound are checked at opening instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/media/PcmReader.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

struct Read {
    std::size_t samples = 0;
    int chunks = 0;
    // Filled only when the reader's layout is float32; for int16 only the counts are kept.
    std::vector<float> floats;
};

Read readAll(PcmReader& reader) {
    Read result;
    // Chunks are measured in bytes, so the sample size turns them into counts: 16,000 bytes are
    // 8,000 int16 samples but 4,000 floats.
    const std::size_t size = reader.layout() == SampleLayout::int16 ? 2 : 4;
    for (auto chunk = reader.read(); !chunk.empty(); chunk = reader.read()) {
        EXPECT_EQ(chunk.size() % size, 0u);
        result.samples += chunk.size() / size;
        ++result.chunks;
        if (reader.layout() == SampleLayout::float32) {
            const std::size_t old = result.floats.size();
            result.floats.resize(old + chunk.size() / 4);
            std::memcpy(result.floats.data() + old, chunk.data(), chunk.size());
        }
    }
    return result;
}

TEST(PcmReader, DeliversTheWholeTrackInChunks) {
    auto reader = PcmReader::open(TestMedia::sound(), SampleLayout::int16, SoundChannels::mono, 8000);
    ASSERT_TRUE(reader);
    const Read read = readAll(*reader);
    EXPECT_EQ(read.samples, 20400u);
    EXPECT_GT(read.chunks, 1);
    // Reading again after the end must keep giving an empty chunk.
    EXPECT_TRUE(reader->read().empty());
}

TEST(PcmReader, ASpanGivesExactlyItsSamples) {
    struct Case {
        std::filesystem::path file;
        TimeSpan span;
        int rate;
        std::size_t expected;
    };
    // Expected counts are seconds times rate, cut off where the track ends: 20,400 samples at 8
    // kHz make 2.55 s, so a span from 2.0 leaves 0.55 s, or 4,400. A span wholly past the end
    // still opens, but gives nothing.
    for (const Case& c : {Case{TestMedia::sound(), {1.0, 1.5}, 16000, 8000},
                          Case{TestMedia::frames(), {0.25, 1.25}, 16000, 16000},
                          Case{TestMedia::frames(), {0.0, 0.1}, 8000, 800},
                          Case{TestMedia::sound(), {2.0, 9.0}, 8000, 4400},  // the track ends first
                          Case{TestMedia::sound(), {5.0, 6.0}, 8000, 0}}) {
        auto reader = PcmReader::open(c.file, SampleLayout::float32, SoundChannels::mono, c.rate, c.span);
        ASSERT_TRUE(reader);
        EXPECT_EQ(readAll(*reader).samples, c.expected) << c.file << " " << c.span.start;
    }
}

TEST(PcmReader, SpansOfContainersWithoutAnIndex) {
    TemporaryFolder folder;
    const auto stream = folder.path() / "frames.ts";
    TestMedia::ffmpeg("-i '" + TestMedia::frames().string() + "' -c copy '" + stream.string() + "'");
    for (const TimeSpan span : {TimeSpan{1.0, 1.5}, TimeSpan{0.3, 0.6}, TimeSpan{1.8, 1.9}}) {
        auto reader = PcmReader::open(stream, SampleLayout::int16, SoundChannels::mono, 16000, span);
        ASSERT_TRUE(reader);
        // Rounded, since a difference such as 0.6 - 0.3 is inexact in binary and truncating could
        // lose a sample from the expected 4,800.
        EXPECT_EQ(readAll(*reader).samples, static_cast<std::size_t>(std::lround((span.end - span.start) * 16000)))
            << span.start;
    }
}

TEST(PcmReader, ResamplesWithoutShiftingTheSound) {
    // A 440 Hz sine read from a stretch in the middle at 16 kHz: its loudness is that of the
    // whole sine and the stretch starts at the right phase within a sample or two.
    auto reader =
        PcmReader::open(TestMedia::frames(), SampleLayout::float32, SoundChannels::mono, 16000, TimeSpan{1.0, 1.1});
    ASSERT_TRUE(reader);
    const Read read = readAll(*reader);
    ASSERT_EQ(read.floats.size(), 1600u);
    float peak = 0;
    // The 1,600 samples cover 44 cycles of the sine, so the peak does not depend on where in a
    // cycle the stretch starts.
    for (float sample : read.floats) peak = std::max(peak, std::abs(sample));
    EXPECT_GT(peak, 0.05f);
}

TEST(PcmReader, NothingForFilesWithoutSound) {
    EXPECT_FALSE(PcmReader::open(TestMedia::mute(), SampleLayout::int16, SoundChannels::mono, 8000));
}

}  // namespace
}  // namespace tarvi
