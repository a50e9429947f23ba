#include "platform/media/DecodeAhead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/system/Cancelled.h"
#include "platform/system/ProcessEnd.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// TestMedia::frames() runs at 25 fps with a key picture every 0.4 s; picture n has luma 16 + 4n.
int frameIndexOf(const DecodedPicture& picture) {
    const AVFrame& frame = *picture.frame;
    const int luma = frame.data[0][(frame.height / 2) * frame.linesize[0] + frame.width / 2];
    return static_cast<int>(std::lround((luma - 16) / 4.0));
}

struct Case {
    const char* what;
    std::vector<std::pair<double, double>> asked;  // (seconds, tolerance) in turn
    double shown;                                   // the time of the picture the last answer shows
};

TEST(DecodeAhead, ATolerancePicksTheCheapestPictureWithinIt) {
    const std::vector<Case> cases = {
        {"exactly, the picture showing", {{1.1, 0}}, 1.08},
        {"a key picture inside the window", {{0.85, 0.1}}, 0.8},
        {"the window's first picture after its key", {{1.05, 0.1}}, 0.96},
        {"far ahead, a key picture inside the window rather than reading on", {{0.4, 0}, {1.25, 0.1}}, 1.2},
        {"the picture showing, when near enough ahead", {{1.0, 0}, {1.05, 0.1}}, 1.0},
        {"the picture showing, when near enough behind", {{1.0, 0}, {0.95, 0.1}}, 1.0},
        {"exactly again, once the tolerance is gone", {{1.0, 0.1}, {1.05, 0}}, 1.04},
        {"before the first picture, the first", {{-0.05, 0.1}}, 0},
    };
    for (const Case& c : cases) {
        DecodeAhead pictures(TestMedia::frames());
        std::shared_ptr<const DecodedPicture> answer;
        for (const auto& [seconds, tolerance] : c.asked) answer = pictures.at(seconds, tolerance);
        ASSERT_TRUE(answer) << c.what;
        EXPECT_NEAR(answer->time, c.shown, 1e-3) << c.what;
    }
}

// A seek passes over the pictures nobody sees on its way to the one asked for; the pictures it
// shows must still be decoded from the right references. Going backward every time seeks anew.
TEST(DecodeAhead, EverySeekShowsThePictureOfItsTime) {
    DecodeAhead pictures(TestMedia::frames());
    for (int n = 49; n >= 0; --n) {
        const auto answer = pictures.at(n / 25.0 + 0.01);
        ASSERT_TRUE(answer) << n;
        EXPECT_NEAR(answer->time, n / 25.0, 1e-3) << n;
        EXPECT_EQ(frameIndexOf(*answer), n);
    }
}

// Fast play reads every few pictures, promising the next time it asks for so that the pictures
// nobody refers to in between are passed over. The fixture's B-pictures are some referred to,
// some not: passing over a wrong one, or the one asked for, shows another picture.
TEST(DecodeAhead, ReadingByLeapsShowsThePictureOfEachTime) {
    struct Leaps {
        const char* what;
        std::vector<std::pair<int, std::optional<int>>> asked;  // (frame asked for, frame promised next)
        double offset = 0.01;  // seconds into each frame asked for
    };
    const auto every = [](int first, int stride) {
        std::vector<std::pair<int, std::optional<int>>> asked;
        for (int n = first; n < 50; n += stride) asked.emplace_back(n, n + stride);
        return asked;
    };
    const std::vector<Leaps> cases = {
        {"every second picture", every(0, 2)},
        {"every third picture", every(1, 3)},
        {"every eighth picture", every(3, 8)},
        {"a promise broken, short of the time promised", {{2, 12}, {7, 8}, {8, 9}, {9, 20}, {20, 21}}},
        {"a promise broken, back before the picture showing", {{10, 20}, {4, 5}, {5, 6}}},
        {"promises between calls without", {{3, 9}, {9, {}}, {10, {}}, {17, 27}, {20, {}}, {27, 35}, {35, {}}}},
        {"on the times pictures start, where stamps round", {{0, 4}, {4, 8}, {8, 12}, {12, 16}, {16, 20}}, 0},
    };
    for (const Leaps& c : cases) {
        DecodeAhead pictures(TestMedia::frames());
        const auto time = [&c](int frame) { return frame / 25.0 + c.offset; };
        for (const auto& [n, next] : c.asked) {
            const auto answer = pictures.at(time(n), 0, next ? std::optional(time(*next)) : std::nullopt);
            ASSERT_TRUE(answer) << c.what << ", " << n;
            EXPECT_EQ(frameIndexOf(*answer), n) << c.what;
            EXPECT_NEAR(answer->time, n / 25.0, 1e-3) << c.what;
        }
    }
}

// A still maker's decoder keeps the moment before the picture it shows, so that backward play
// from there decodes nothing: also where the pointer skimmed to the place before the still, and
// the still read on from the skim's picture rather than seeking.
TEST(DecodeAhead, AStillKeepsTheMomentBeforeItsPicture) {
    const std::vector<Case> cases = {
        {"a still", {{1.06, 0}}, 1.04},
        {"a skim to the place and then a still there", {{1.06, 0.1}, {1.06, 0}}, 1.04},
    };
    for (const Case& c : cases) {
        DecodeAhead pictures(TestMedia::frames(), VideoDecoder::Threading::seeking);
        std::shared_ptr<const DecodedPicture> answer;
        for (const auto& [seconds, tolerance] : c.asked) answer = pictures.at(seconds, tolerance);
        ASSERT_TRUE(answer) << c.what;
        EXPECT_NEAR(answer->time, c.shown, 1e-3) << c.what;
        // Back to the key picture at 0.8 s, the moment before is kept.
        EXPECT_EQ(pictures.readOnTo(0.81), std::optional(0.0)) << c.what;
    }
}

// The samples of a decoded 4:2:0 picture, plane by plane.
std::vector<std::uint8_t> samplesOf(const DecodedPicture& picture) {
    const AVFrame& frame = *picture.frame;
    std::vector<std::uint8_t> samples;
    for (int plane = 0; plane < 3; ++plane) {
        const int width = plane == 0 ? frame.width : (frame.width + 1) / 2;
        const int height = plane == 0 ? frame.height : (frame.height + 1) / 2;
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = frame.data[plane] + static_cast<std::ptrdiff_t>(y) * frame.linesize[plane];
            samples.insert(samples.end(), row, row + width);
        }
    }
    return samples;
}

// 4 s at 25 frames a second over grain that makes every picture differ, a key picture every 100,
// the B-pictures in a pyramid (the middle ones referred to by the others); and the samples of
// each picture as a decode of every picture gives them.
struct PyramidFootage {
    PyramidFootage() {
        TestMedia::ffmpeg("-f lavfi -i testsrc2=size=320x240:rate=25:duration=4 -vf noise=alls=30:allf=t "
                          "-c:v libx264 -preset veryfast -g 100 -bf 3 "
                          "-x264-params b-pyramid=normal:b-adapt=0:scenecut=0 -pix_fmt yuv420p '" +
                          file.string() + "'");
        DecodeAhead whole(file, VideoDecoder::Threading::frames);
        for (int n = 0; n < 100; ++n) every.push_back(samplesOf(*whole.at(time(n))));
    }
    // A time inside picture n.
    static double time(int n) { return n / 25.0 + 0.01; }

    TemporaryFolder folder;
    std::filesystem::path file = folder.path() / "pyramid.mp4";
    std::vector<std::vector<std::uint8_t>> every;
};

// A seek passes over the pictures no other picture refers to on its way to the one asked for,
// while the codec decodes several pictures at once on its frame threads: each picture it shows
// is, bit for bit, the picture a decode of every picture gives.
TEST(DecodeAhead, APictureReachedPastUnseenOnesIsThePictureOfAWholeDecode) {
    const PyramidFootage footage;
    ASSERT_NE(footage.every[61], footage.every[62]);
    for (const int n : {2, 37, 62, 63, 98, 99}) {
        for (const auto threading : {VideoDecoder::Threading::frames, VideoDecoder::Threading::seeking}) {
            DecodeAhead seeking(footage.file, threading);
            const auto picture = seeking.at(PyramidFootage::time(n));
            ASSERT_TRUE(picture) << n;
            EXPECT_TRUE(samplesOf(*picture) == footage.every[static_cast<std::size_t>(n)]) << "picture " << n;
        }
    }
}

// Of the two seconds before the moment a still keeps whole, the pictures its decoder met on the way,
// those others refer to, are kept too, and are the pictures a whole decode gives; the pictures
// between them, passed over, are not claimed, and taking the kept ones leaves the moment kept.
TEST(DecodeAhead, AStillKeepsTheReferredPicturesOfTheTwoSecondsBeforeItsMoment) {
    const PyramidFootage footage;
    const auto time = PyramidFootage::time;
    DecodeAhead still(footage.file, VideoDecoder::Threading::seeking);
    ASSERT_TRUE(still.at(time(90)));
    // The moment kept whole reaches 0.35 s back, to frame 82; the two seconds before it, to frame
    // 32. Of those, the pyramid's P and middle B pictures (every second frame) are kept.
    std::vector<int> kept;
    for (int n = 20; n < 81; ++n)
        if (still.readOnTo(time(n)) == std::optional(0.0)) kept.push_back(n);
    std::vector<int> everySecond;
    for (int n = 32; n <= 80; n += 2) everySecond.push_back(n);
    EXPECT_EQ(kept, everySecond);
    for (auto n = kept.rbegin(); n != kept.rend(); ++n) {
        const auto picture = still.at(time(*n), 0, time(*n + 2));
        ASSERT_TRUE(picture) << *n;
        EXPECT_TRUE(samplesOf(*picture) == footage.every[static_cast<std::size_t>(*n)]) << "picture " << *n;
    }
    EXPECT_EQ(still.readOnTo(time(82)), std::optional(0.0));
}

// Fresh memory costs about what decoding does, picture for picture: once its first still shows,
// a still maker's decoder makes, while nobody waits, the memory of all it may keep, and a still
// far from its key picture then takes none, nor does going back over the pictures it kept. Here
// every picture is referred to by the next, so that it keeps the most: every one of two seconds.
TEST(DecodeAhead, AStillFarFromItsKeyPictureTakesTheMemoryMadeWhileIdle) {
    const TemporaryFolder folder;
    const auto file = folder.path() / "chain.mp4";
    TestMedia::ffmpeg("-f lavfi -i testsrc2=size=320x240:rate=25:duration=4 -c:v libx264 -preset veryfast -g 100 "
                      "-bf 0 '" + file.string() + "'");
    const auto time = PyramidFootage::time;
    DecodeAhead still(file, VideoDecoder::Threading::seeking);
    ASSERT_TRUE(still.at(time(0)));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!still.memoryMade() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(still.memoryMade());
    const std::size_t made = still.picturesMade();
    ASSERT_TRUE(still.at(time(90)));
    for (int n = 89; n >= 32; --n) ASSERT_EQ(still.readOnTo(time(n)), std::optional(0.0)) << n;
    for (int n = 89; n >= 32; --n) ASSERT_TRUE(still.at(time(n))) << n;
    EXPECT_EQ(still.picturesMade(), made);
}

// What a decoder holds is bounded in bytes, not in pictures: a still maker's decoder of 4K
// pictures (12.4 MB each) makes the memory of fewer of them than of full-HD ones, about the 300 MB
// stated, where ten kept behind the still and four decoded ahead would make 31, 386 MB.
// It still keeps the pictures just before the still, so that a step back decodes nothing.
TEST(DecodeAhead, AStillMakerOfLargePicturesHoldsWithinItsBytes) {
    const TemporaryFolder folder;
    const auto file = folder.path() / "large.mp4";
    TestMedia::ffmpeg("-f lavfi -i testsrc2=size=3840x2160:rate=25:duration=1 -c:v libx264 -preset ultrafast -g 25 "
                      "-bf 0 -pix_fmt yuv420p '" + file.string() + "'");
    const auto time = [](int n) { return n / 25.0 + 0.01; };
    DecodeAhead still(file, VideoDecoder::Threading::seeking);
    ASSERT_TRUE(still.at(time(20)));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!still.memoryMade() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(still.memoryMade());
    constexpr std::size_t kPictureBytes = 3840 * 2160 * 3 / 2;
    EXPECT_LE(still.picturesMade() * kPictureBytes, 330'000'000u) << still.picturesMade() << " pictures";
    EXPECT_EQ(still.readOnTo(time(19)), std::optional(0.0));
}

// A time readied is decoded on to while nobody waits, passing over what nobody sees, and a
// reader asking for it or a little after it then reads on from there: nothing more to decode for
// the picture readied, the right picture either way.
TEST(DecodeAhead, ATimeReadiedIsDecodedWhileNobodyWaits) {
    DecodeAhead pictures(TestMedia::frames());
    const double readied = 38 / 25.0 + 0.01;
    pictures.readyAt(readied);
    // Bounded, as a busy machine may take a while; it decodes on its own thread.
    for (int tries = 0; tries < 2000 && pictures.readOnTo(readied) != std::optional(0.0); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(pictures.readOnTo(readied), std::optional(0.0));
    for (const int n : {38, 39, 41}) {
        const auto answer = pictures.at(n / 25.0 + 0.01);
        ASSERT_TRUE(answer) << n;
        EXPECT_EQ(frameIndexOf(*answer), n);
    }
}

// Coarse pictures full of edges, on which the loop filter (which the fastest preset leaves out)
// smooths a great deal: skipping it must reach the codec, and the pictures it decodes differ,
// while the full ones stay as they were.
TEST(DecodeAhead, SkippedDeblockingDecodesOtherPictures) {
    TemporaryFolder folder;
    const auto file = folder.path() / "coarse.mp4";
    TestMedia::ffmpeg("-f lavfi -i testsrc2=size=320x240:rate=25:duration=1 -c:v libx264 -preset veryfast -qp 45 "
                      "-pix_fmt yuv420p '" + file.string() + "'");
    const auto lumaAt = [&](VideoDecoder::Deblocking deblocking) {
        DecodeAhead pictures(file, VideoDecoder::Threading::frames, deblocking);
        const auto picture = pictures.at(0.5);
        const AVFrame& frame = *picture->frame;
        std::vector<std::uint8_t> luma;
        for (int y = 0; y < frame.height; ++y) {
            const std::uint8_t* row = frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0];
            luma.insert(luma.end(), row, row + frame.width);
        }
        return luma;
    };
    const auto full = lumaAt(VideoDecoder::Deblocking::full);
    EXPECT_EQ(lumaAt(VideoDecoder::Deblocking::full), full);
    EXPECT_NE(lumaAt(VideoDecoder::Deblocking::skipped), full);
}

// A seek refused as the process ends (a still or a readying asked for just before Quit) fails
// the reader's call, as a refused read does, rather than ending the program on the decoding
// thread. The end of the process is for good: the case runs in a process of its own.
TEST(DecodeAheadDeathTest, ASeekRefusedAsTheProcessEndsFailsTheCallNotTheProgram) {
    EXPECT_EXIT(
        {
            DecodeAhead pictures(TestMedia::frames());
            static_cast<void>(pictures.at(1.2));
            ProcessEnd::begin();
            try {
                static_cast<void>(pictures.at(0.1));
            } catch (const Cancelled&) {
                std::_Exit(0);
            }
            std::_Exit(1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tarvi
