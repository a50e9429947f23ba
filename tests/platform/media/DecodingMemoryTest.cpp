#include "platform/media/DecodingMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include "platform/media/VideoDecoder.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

// Codecs decode into memory that ends against an inaccessible page: a codec writing even one
// byte past a picture's planes and their padding crashes the test.

namespace tarvi {
namespace {

// A picture's samples, rows packed without padding, as the ffmpeg command writes raw video.
std::vector<std::uint8_t> packed(const AVFrame& picture) {
    const auto format = static_cast<AVPixelFormat>(picture.format);
    const int bytes = av_image_get_buffer_size(format, picture.width, picture.height, 1);
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(std::max(bytes, 0)));
    av_image_copy_to_buffer(samples.data(), bytes, picture.data, picture.linesize, format, picture.width,
                            picture.height, 1);
    return samples;
}

std::vector<std::uint8_t> contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Kind {
    const char* what;
    const char* size;
    const char* encoding;
    const char* container;
};

// Sizes whose rows are no multiple of the codecs' alignment, formats of one to three planes and
// of one and two bytes a sample.
constexpr Kind kKinds[] = {
    {"H.264 1080 wide", "1080x608", "-c:v libx264 -preset ultrafast -pix_fmt yuv420p", "mp4"},
    {"H.264 10-bit 4:2:2", "642x362", "-c:v libx264 -preset ultrafast -pix_fmt yuv422p10le", "mkv"},
    {"H.264 4:4:4", "330x250", "-c:v libx264 -preset ultrafast -pix_fmt yuv444p", "mkv"},
    {"HEVC 10-bit", "642x362", "-c:v libx265 -preset ultrafast -pix_fmt yuv420p10le -x265-params log-level=none", "mp4"},
    {"MPEG-4 part 2", "352x288", "-c:v mpeg4", "mp4"},
    {"VP9", "202x118", "-c:v libvpx-vp9 -deadline realtime -cpu-used 8", "webm"},
    {"Motion JPEG", "100x76", "-c:v mjpeg -pix_fmt yuvj422p", "avi"},
    {"ProRes 10-bit 4:2:2", "130x74", "-c:v prores_ks", "mov"},
    {"PNG", "99x61", "-c:v png -pix_fmt rgb24", "mov"},
};

// Each threading takes its pictures from its own memory, several threads at once for some: every
// picture of each kind has the samples of the ffmpeg command's decode, which uses the codec's.
TEST(DecodingMemory, PicturesDecodeAsInTheCodecsOwnMemory) {
    const TemporaryFolder folder;
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.what);
        const auto file = folder.path() / (std::string("footage.") + kind.container);
        TestMedia::ffmpeg(std::string("-f lavfi -i testsrc2=size=") + kind.size + ":rate=25:duration=0.32 " +
                          kind.encoding + " '" + file.string() + "'");
        std::vector<std::uint8_t> expected;
        for (const auto threading :
             {VideoDecoder::Threading::slices, VideoDecoder::Threading::seeking, VideoDecoder::Threading::frames}) {
            VideoDecoder decoder(file, threading);
            std::vector<std::vector<std::uint8_t>> pictures;
            std::string format;
            while (const AVFrame* picture = decoder.next()) {
                pictures.push_back(packed(*picture));
                format = av_get_pix_fmt_name(static_cast<AVPixelFormat>(picture->format));
            }
            ASSERT_EQ(pictures.size(), 8u);
            EXPECT_GT(decoder.memory().picturesMade(), 0u) << "the codec's own memory was used";
            if (expected.empty()) {
                const auto raw = folder.path() / "pictures.raw";
                TestMedia::ffmpeg("-i '" + file.string() + "' -f rawvideo -pix_fmt " + format + " '" + raw.string() +
                                  "'");
                expected = contentsOf(raw);
            }
            const std::size_t bytes = pictures.front().size();
            ASSERT_EQ(expected.size(), bytes * pictures.size());
            for (std::size_t n = 0; n < pictures.size(); ++n) {
                const auto start = expected.begin() + static_cast<std::ptrdiff_t>(n * bytes);
                EXPECT_TRUE(std::equal(pictures[n].begin(), pictures[n].end(), start)) << "picture " << n;
            }
        }
    }
}

// Memory made ahead is what decoding then takes: while no more pictures are held at once than
// were made, decoding makes none; making them stops when asked. Slices, so that the codec takes
// pictures only while this thread decodes and the counts between calls are its own.
TEST(DecodingMemory, MemoryMadeAheadIsTheMemoryDecodingTakes) {
    const TemporaryFolder folder;
    const auto file = folder.path() / "footage.mp4";
    TestMedia::ffmpeg("-f lavfi -i testsrc2=size=320x240:rate=25:duration=2 -c:v libx264 -preset ultrafast -bf 3 '" +
                      file.string() + "'");
    VideoDecoder decoder(file, VideoDecoder::Threading::slices);
    DecodingMemory& memory = decoder.memory();
    EXPECT_EQ(memory.reserve(40, [] { return false; }), DecodingMemory::Reserved::all) << "the size is not known";
    EXPECT_EQ(memory.picturesMade(), 0u);
    ASSERT_NE(decoder.next(), nullptr);
    ASSERT_GT(memory.pictureBytes(), 0u);
    const std::size_t codecs = memory.picturesMade();

    int asked = 0;
    EXPECT_EQ(memory.reserve(codecs + 20, [&asked] { return ++asked > 5; }), DecodingMemory::Reserved::interrupted);
    EXPECT_EQ(memory.picturesMade(), codecs + 5);
    EXPECT_EQ(memory.reserve(codecs + 20, [] { return false; }), DecodingMemory::Reserved::all);
    EXPECT_EQ(memory.picturesMade(), codecs + 20);

    std::deque<ffmpeg::FramePtr> held;
    int decoded = 1;
    while (AVFrame* picture = decoder.next()) {
        held.push_back(ffmpeg::makeFrame());
        av_frame_move_ref(held.back().get(), picture);
        if (held.size() > 12) held.pop_front();
        ++decoded;
    }
    EXPECT_EQ(decoded, 50);
    EXPECT_EQ(memory.picturesMade(), codecs + 20);
}

}  // namespace
}  // namespace tarvi
