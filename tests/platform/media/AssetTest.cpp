/*
 * Loads sample media through Asset::load and checks the duration and the tracks it reports, and
 * the MediaError it throws for files it cannot read. Orientation::fromDisplayMatrix is also tested
 * alone, on matrices built with FFmpeg's own functions, without any media file.
 */
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/display.h>
}

#include "platform/media/Asset.h"
#include "platform/media/MediaError.h"
#include "platform/system/Files.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

TEST(Asset, ProbesPictureAndSoundTracks) {
    const Asset asset = Asset::load(TestMedia::frames());
    EXPECT_NEAR(asset.duration, 2.0, 0.05);
    ASSERT_TRUE(asset.video);
    EXPECT_EQ(asset.video->naturalSize, (PixelSize{320, 240}));
    EXPECT_EQ(asset.video->displaySize(), (PixelSize{320, 240}));
    EXPECT_TRUE(asset.video->orientation.isIdentity());
    EXPECT_DOUBLE_EQ(asset.video->nominalFrameRate, 25.0);
    ASSERT_TRUE(asset.sound);
    EXPECT_EQ(asset.sound->sampleRate, 48000);
    EXPECT_EQ(asset.sound->channels, 1);
    EXPECT_NEAR(asset.sound->start, 0.0, 0.05);
    EXPECT_NEAR(asset.sound->duration, 2.0, 0.05);
}

TEST(Asset, ReadsTheDisplayMatrixOfPhoneFootage) {
    const Asset asset = Asset::load(TestMedia::phone());
    ASSERT_TRUE(asset.video);
    EXPECT_EQ(asset.video->naturalSize, (PixelSize{160, 90}));
    // Three clockwise quarter turns: naturalSize stays as stored, 160 by 90, and displaySize swaps
    // the sides to 90 by 160.
    EXPECT_EQ(asset.video->orientation, (Orientation{3, false}));
    EXPECT_EQ(asset.video->displaySize(), (PixelSize{90, 160}));
}

TEST(Asset, TracksThatAreMissingOrCoverPicturesAreAbsent) {
    EXPECT_FALSE(Asset::load(TestMedia::mute()).sound);
    const Asset sound = Asset::load(TestMedia::sound());
    EXPECT_FALSE(sound.video);
    EXPECT_NEAR(sound.duration, 2.55, 0.01);
    const Asset song = Asset::load(TestMedia::songWithCover());
    // A cover is stored as a picture stream of the song, yet it must not count as a video track.
    EXPECT_FALSE(song.video);
    EXPECT_TRUE(song.sound);
}

TEST(Asset, UnreadableFilesAreMediaErrorsNamingTheFile) {
    TemporaryFolder folder;
    const auto notes = folder.path() / "notes.mov";
    Files::writeAtomically(notes, std::string_view("not a movie at all"));
    // One path does not exist and the other holds plain text; both must fail with the same
    // exception type.
    for (const auto& path : {folder.path() / "missing.mp4", notes}) {
        try {
            Asset::load(path);
            FAIL() << path;
        } catch (const MediaError& error) {
            EXPECT_EQ(error.file(), path);
            EXPECT_NE(std::string(error.what()).find("“" + path.filename().string() + "”"), std::string::npos);
        }
    }
}

TEST(Orientation, ReadsQuarterTurnsAndMirrorsFromDisplayMatrices) {
    struct Case {
        double clockwise;  // as av_display_rotation_set takes it
        bool flip;
        Orientation expected;
    };
    // A flip applied after a turn equals a mirror first and the opposite turn after it.
    for (const Case& c : {Case{0, false, {0, false}}, Case{90, false, {1, false}}, Case{-90, false, {3, false}},
                          Case{180, false, {2, false}}, Case{-91, false, {3, false}}, Case{0, true, {0, true}},
                          Case{90, true, {3, true}}}) {
        std::int32_t matrix[9];
        // This call sets the whole matrix, so the array needs no initial value, and the flip has
        // to come after it or it would be overwritten. The case of -91 degrees expects three
        // quarter turns, as -90 does, so an angle slightly off still reads as a quarter turn.
        av_display_rotation_set(matrix, c.clockwise);
        if (c.flip) av_display_matrix_flip(matrix, 1, 0);
        EXPECT_EQ(Orientation::fromDisplayMatrix(matrix), c.expected) << c.clockwise << " " << c.flip;
    }
    // A matrix of zeros holds no angle and must read as no turn and no mirror.
    const std::int32_t zero[9] = {};
    EXPECT_TRUE(Orientation::fromDisplayMatrix(zero).isIdentity());
}

}  // namespace
}  // namespace tarvi
