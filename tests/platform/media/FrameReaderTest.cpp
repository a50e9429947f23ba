#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "platform/media/FrameReader.h"
#include "platform/media/MediaError.h"
#include "platform/media/PlaybackFirst.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

int indexAt(const VideoFrame& frame) {
    // Bgra: the red byte is the third of a pixel; read the middle of the picture.
    return TestMedia::frameIndexOf(frame.row(frame.height / 2)[frame.width / 2 * 4 + 2]);
}

TEST(FrameReader, ExactFramesAreThePicturesShowingAtTheTime) {
    FrameReader reader(TestMedia::frames(), {});
    // Out of order on purpose: every request seeks afresh.
    for (double time : {0.0, 1.0, 0.5, 0.79, 1.21, 0.04, 1.99, 0.0}) {
        const auto frame = reader.frame(time);
        ASSERT_TRUE(frame) << time;
        const int expected = static_cast<int>(std::floor(time * 25 + 1e-9));
        EXPECT_EQ(indexAt(*frame), expected) << time;
        EXPECT_NEAR(frame->time, expected / 25.0, 1e-6) << time;
        EXPECT_EQ(frame->width, 320);
        EXPECT_EQ(frame->height, 240);
    }
}

TEST(FrameReader, EveryPictureIsFoundExactlyInEveryContainer) {
    // Just after each picture's start and just before the next one's: with B-pictures a key
    // picture's decoding time lies before its showing time, and containers seek by either.
    TemporaryFolder folder;
    std::vector<std::filesystem::path> files{TestMedia::frames()};
    for (const char* name : {"frames.mkv", "frames.ts"}) {
        files.push_back(folder.path() / name);
        // Without the sound, whose priming would start the pictures a little later in these.
        TestMedia::ffmpeg("-i '" + TestMedia::frames().string() + "' -an -c copy '" + files.back().string() + "'");
    }
    for (const auto& file : files) {
        FrameReader reader(file, {});
        for (int index = 49; index >= 0; --index) {
            for (double offset : {0.001, 0.039}) {
                const auto frame = reader.frame(index / 25.0 + offset);
                ASSERT_TRUE(frame) << file << " " << index;
                EXPECT_EQ(indexAt(*frame), index) << file.filename() << " " << index << " + " << offset;
            }
        }
    }
}

TEST(FrameReader, ToleranceAcceptsANearbyPicture) {
    FrameReader::Options options;
    options.toleranceBefore = 0.5;
    options.toleranceAfter = 0.5;
    FrameReader reader(TestMedia::frames(), options);
    for (double time : {0.3, 1.0, 1.7}) {
        const auto frame = reader.frame(time);
        ASSERT_TRUE(frame);
        EXPECT_LE(std::abs(frame->time - time), 0.5 + 1e-6) << time;
        EXPECT_EQ(indexAt(*frame), static_cast<int>(std::lround(frame->time * 25))) << time;
    }
}

// Play a person watches comes first: while a player claims the cores, a reader on a thread that
// gives way (the strips' stills) waits between pictures and reads on once the claim ends; any
// other reader (a skimmed still, a playbook's footage) goes on.
TEST(FrameReader, OnlyAThreadGivingWayWaitsWhilePlayClaimsTheCores) {
    std::optional<PlaybackFirst::Claim> playing(std::in_place);
    const auto reading = [](bool givesWay, std::atomic<int>& made) {
        return std::jthread([givesWay, &made] {
            std::optional<PlaybackFirst::GivingWay> forLater;
            if (givesWay) forLater.emplace();
            FrameReader reader(TestMedia::frames(), {});
            const auto picture = reader.frame(1.0);
            made = picture ? indexAt(*picture) : -2;
        });
    };
    const auto before = [](std::chrono::seconds wait, const auto& done) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        return done();
    };
    std::atomic<int> now = -1;
    std::atomic<int> later = -1;
    std::jthread elsewhere = reading(false, now);
    std::jthread forLater = reading(true, later);
    EXPECT_TRUE(before(std::chrono::seconds(20), [&] { return now != -1 && PlaybackFirst::waiting() == 1; }));
    EXPECT_EQ(now, 25);
    EXPECT_EQ(later, -1);
    // Released at every end, so that no failure above leaves a reader waiting.
    playing.reset();
    forLater.join();
    EXPECT_EQ(later, 25);
}

TEST(FrameReader, NothingPastTheEnd) {
    FrameReader reader(TestMedia::frames(), {});
    EXPECT_FALSE(reader.frame(2.5));
    EXPECT_FALSE(reader.frame(NAN));
    ASSERT_TRUE(reader.frame(1.999));
}

TEST(FrameReader, ScalesToFitKeepingTheShape) {
    FrameReader::Options options;
    options.picture.maximumSize = PixelSize{100, 100};
    options.picture.layout = PixelLayout::rgb;
    FrameReader reader(TestMedia::frames(), options);
    const auto frame = reader.frame(1.0);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 100);
    EXPECT_EQ(frame->height, 75);
    EXPECT_GE(frame->stride, 300);  // rows may hold room for the scaler's blocks
    EXPECT_EQ(FrameScaler::fitted({320, 240}, {1000, 1000}), (PixelSize{320, 240}));  // never enlarged
    EXPECT_EQ(FrameScaler::fitted({1000, 1}, {320, 320}), (PixelSize{320, 1}));
}

bool isRed(const VideoFrame& frame, int x, int y) {
    const std::uint8_t* pixel = frame.row(y) + x * 4;
    return pixel[2] > 200 && pixel[0] < 60;
}

TEST(FrameReader, StandsPhoneFootageUprightUnlessToldNotTo) {
    FrameReader::Options options;
    options.picture.maximumSize = PixelSize{320, 320};
    FrameReader upright(TestMedia::phone(), options);
    const auto shown = upright.frame(0.5);
    ASSERT_TRUE(shown);
    // Stored 160×90 turned a quarter counter-clockwise: the stored top left shows at the bottom
    // left, as ffmpeg's own player turns it. Small pictures are never enlarged.
    EXPECT_EQ(shown->width, 90);
    EXPECT_EQ(shown->height, 160);
    EXPECT_TRUE(isRed(*shown, 5, shown->height - 6));
    EXPECT_FALSE(isRed(*shown, 5, 5));
    EXPECT_FALSE(isRed(*shown, shown->width - 6, shown->height - 6));

    options.picture.applyOrientation = false;
    FrameReader stored(TestMedia::phone(), options);
    const auto raw = stored.frame(0.5);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->width, 160);
    EXPECT_EQ(raw->height, 90);
    EXPECT_TRUE(isRed(*raw, 5, 5));
}

TEST(FrameReader, FilesWithoutPicturesAreRefused) {
    EXPECT_THROW(FrameReader(TestMedia::sound(), {}), MediaError);
    EXPECT_THROW(FrameReader(TestMedia::songWithCover(), {}), MediaError);
}

TEST(VideoFrame, OrientedTurnsAndMirrorsPixels) {
    // A 3×2 picture whose pixels hold their own index in the first byte.
    VideoFrame frame = VideoFrame::blank(3, 2, PixelLayout::rgb);
    for (int i = 0; i < 6; ++i) frame.row(i / 3)[i % 3 * 3] = static_cast<std::uint8_t>(i);
    const auto firstBytes = [](const VideoFrame& f) {
        std::vector<int> bytes;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) bytes.push_back(f.row(y)[x * 3]);
        return bytes;
    };
    // 0 1 2 / 3 4 5 turned clockwise is 3 0 / 4 1 / 5 2.
    EXPECT_EQ(firstBytes(oriented(frame, {1, false})), (std::vector<int>{3, 0, 4, 1, 5, 2}));
    EXPECT_EQ(firstBytes(oriented(frame, {2, false})), (std::vector<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(firstBytes(oriented(frame, {3, false})), (std::vector<int>{2, 5, 1, 4, 0, 3}));
    EXPECT_EQ(firstBytes(oriented(frame, {0, true})), (std::vector<int>{2, 1, 0, 5, 4, 3}));
    EXPECT_EQ(firstBytes(oriented(frame, {1, true})), (std::vector<int>{5, 2, 4, 1, 3, 0}));
}

// Pictures larger than the tiles the turn walks in, of sizes no tile divides: turning one and then
// turning it back gives every pixel back where it was.
TEST(VideoFrame, TurningBackRestoresEveryPixelOfALargePicture) {
    for (const PixelLayout layout : {PixelLayout::bgra, PixelLayout::rgb}) {
        VideoFrame frame = VideoFrame::blank(70, 37, layout);
        for (std::size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
        for (const bool mirrored : {false, true}) {
            for (int turns = 0; turns < 4; ++turns) {
                const Orientation there{turns, mirrored};
                // A mirrored orientation undoes itself; a plain turn is undone by the rest of the way round.
                const Orientation back = mirrored ? there : Orientation{(4 - turns) % 4, false};
                const VideoFrame turned = oriented(frame, there);
                EXPECT_EQ(turned.width, turns % 2 ? 37 : 70);
                const VideoFrame restored = oriented(turned, back);
                EXPECT_EQ(restored.width, 70);
                EXPECT_EQ(restored.pixels, frame.pixels) << turns << (mirrored ? " mirrored" : "");
            }
        }
    }
}

}  // namespace
}  // namespace tarvi
