/*
 * Checks the WAV files that Sound writes, once from raw sample bytes and once as a header with no
 * samples. The first test redirects TMPDIR to its own folder before writing, then reads the file
 * back from disk to check its place, name, fields and permissions. Numeric fields in both tests go
 * through one little-endian reader.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/Transcription/Sound.h"
#include "platform/system/PrivateTemporaryFolder.h"
#include "platform/system/TemporaryPath.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

// Walks from the highest byte down, so the byte at `at` ends up lowest: 00 7D 00 00 gives 0x7D00,
// which is 32000. Widths up to 4 fit the result.
std::uint32_t number(const Bytes& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

TEST(Sound, WritesAPrivateWavWithItsHeader) {
    TemporaryFolder folder;
    const ScopedEnvironment temporary("TMPDIR", folder.path().string());
    const Bytes samples(32000, 0x7F);
    const TemporaryPath file(Sound::writeTemporaryWav(samples));
    EXPECT_EQ(file.path().parent_path(), privateTemporaryFolder());
    EXPECT_TRUE(file.path().filename().string().starts_with("tarvi-"));
    EXPECT_EQ(file.path().extension(), ".wav");
    const Bytes bytes = Files::read(file.path());
    ASSERT_EQ(bytes.size(), 32044u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 32044 - 8 = 32036.
    EXPECT_EQ(number(bytes, 4, 4), 32036u);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(number(bytes, 16, 4), 16u);
    EXPECT_EQ(number(bytes, 20, 2), 1u);
    EXPECT_EQ(number(bytes, 22, 2), 1u);
    EXPECT_EQ(number(bytes, 24, 4), 16000u);
    // Bytes per second: 16000 samples of 2 bytes in one channel.
    EXPECT_EQ(number(bytes, 28, 4), 32000u);
    EXPECT_EQ(number(bytes, 32, 2), 2u);
    EXPECT_EQ(number(bytes, 34, 2), 16u);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(number(bytes, 40, 4), 32000u);
    EXPECT_EQ(bytes[44], 0x7F);

    struct stat info {};
    ASSERT_EQ(::stat(file.path().c_str(), &info), 0);
    // The mask drops the file type bits, leaving only the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(Sound, NoSamplesGiveTheHeaderAlone) {
    const auto head = Sound::header(0);
    const Bytes bytes(head.begin(), head.end());
    EXPECT_EQ(number(bytes, 4, 4), 36u);
    EXPECT_EQ(number(bytes, 40, 4), 0u);
}

}  // namespace
}  // namespace tarvi
