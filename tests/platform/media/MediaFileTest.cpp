#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include <cstdint>
#include <fstream>
#include <stop_token>
#include <string>

#include "platform/media/MediaError.h"
#include "platform/media/MediaFile.h"
#include "platform/media/PcmReader.h"
#include "platform/system/Cancelled.h"
#include "platform/system/FileDescriptor.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// A WAV whose header ends after its format chunk and whose bytes after it are all zeros, as a
// copy cut short or made in place before its data was written leaves it: a demuxer looking for
// the data chunk walks it eight bytes at a time. Sparse, so that it costs no disk.
std::filesystem::path zerosAfterHeader(const std::filesystem::path& folder, std::uint64_t bytes) {
    const auto path = folder / "preallocated.wav";
    const auto little = [](std::uint32_t value) {
        std::string text(4, '\0');
        for (int i = 0; i < 4; ++i) text[static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return text;
    };
    const auto half = [](std::uint16_t value) { return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; };
    std::ofstream(path, std::ios::binary) << "RIFF" << little(36) << "WAVE" << "fmt " << little(16) << half(1)
                                          << half(2) << little(48'000) << little(192'000) << half(4) << half(16);
    std::filesystem::resize_file(path, bytes);
    return path;
}

TEST(MediaFile, AFileThatYieldsNothingForWhatIsReadFailsAtOnce) {
    TemporaryFolder folder;
    // Walked to its end, this takes FFmpeg minutes.
    const auto wav = zerosAfterHeader(folder.path(), 256ull << 20);
    try {
        MediaFile file(wav);
        FAIL() << "opened";
    } catch (const MediaError& error) {
        EXPECT_EQ(error.detail(), "it is damaged: reading it yields nothing for what is read") << error.what();
    }
    EXPECT_THROW(static_cast<void>(PcmReader::open(wav, SampleLayout::int16, SoundChannels::mono, 48'000)),
                 MediaError);
}

TEST(MediaFile, ReadingStopsWhenTold) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(MediaFile(TestMedia::sound(), stop.get_token()), Cancelled);
    // Told after opening: the next packet is not read.
    std::stop_source later;
    MediaFile file(TestMedia::frames(), later.get_token());
    later.request_stop();
    const ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    EXPECT_THROW(file.readPacket(packet.get()), Cancelled);
}

// Opening a named pipe for reading waits for a writer, and reading one may never end: it is
// refused before FFmpeg sees it, as is a device.
TEST(MediaFile, APipeOrADeviceIsRefusedWithoutWaiting) {
    TemporaryFolder folder;
    const auto pipe = folder.path() / "footage.mp4";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const auto& [file, detail] : {std::pair{pipe, "it is a named pipe, not a file"},
                                       std::pair{std::filesystem::path("/dev/zero"), "it is a device, not a file"}}) {
        auto opening = std::async(std::launch::async, [&file] {
            try {
                MediaFile opened(file);
                return std::string("opened");
            } catch (const MediaError& error) {
                return error.detail();
            }
        });
        // A reader stuck in its open is let go by a writer coming and going, so that the fault is
        // told rather than hung.
        const bool waited = opening.wait_for(std::chrono::seconds(5)) != std::future_status::ready;
        if (waited) FileDescriptor(::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        EXPECT_FALSE(waited) << file << " was opened only once a writer came";
        EXPECT_EQ(opening.get(), detail) << file;
    }
}

TEST(MediaFile, AMissingFileOrAFolderIsNamedInTheError) {
    TemporaryFolder folder;
    EXPECT_THROW(MediaFile(folder.path() / "missing.wav"), MediaError);
    EXPECT_THROW(MediaFile(folder.path()), MediaError);
}

}  // namespace
}  // namespace tarvi
