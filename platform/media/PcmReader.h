#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/media/Asset.h"
#include "platform/media/FFmpeg.h"
#include "platform/media/MediaFile.h"

namespace tarvi {

// The sample layouts the sound of a file can be delivered in, native byte order (little-endian
// on every machine we run on).
enum class SampleLayout { int16, float32 };

// The channels the sound of a file is delivered in. `mono`: every channel mixed down to one, for
// measuring and transcribing. `stereo`: the file's own channels up to two, for listening, two
// channels interleaved: one channel goes to both sides at its own level, two stay as they are,
// more are folded to two with the usual coefficients (centre and surrounds at −3 dB).
enum class SoundChannels { mono, stereo };

// A stretch of source time in seconds, start included, end excluded.
struct TimeSpan {
    double start = 0;
    double end = 0;
};

// The sound of a file's first sound track in the channels its caller chose, resampled to a rate,
// handed out in chunks as it is decoded, so a whole recording never sits in memory. With a span,
// exactly the sample frames of that span are delivered (fewer only when the track ends first).
// One reader belongs to one thread at a time.
class PcmReader {
public:
    // Nothing when the file has no sound track; throws MediaError when it cannot be read.
    static std::optional<PcmReader> open(const std::filesystem::path& file, SampleLayout layout,
                                         SoundChannels channels, int rate,
                                         std::optional<TimeSpan> span = std::nullopt);

    PcmReader(PcmReader&&) noexcept = default;
    PcmReader& operator=(PcmReader&&) noexcept = default;

    const Asset& asset() const { return asset_; }
    SampleLayout layout() const { return layout_; }
    // 1 or 2: the number of interleaved samples in a sample frame.
    int channels() const { return channels_ == SoundChannels::mono ? 1 : 2; }
    int rate() const { return rate_; }

    // The next chunk of samples as raw bytes (whole sample frames), empty at the end. The bytes stay
    // valid until the next call. Throws MediaError on a read error.
    std::span<const std::uint8_t> read();

private:
    PcmReader(MediaFile file, int stream, SampleLayout layout, SoundChannels channels, int rate,
              std::optional<TimeSpan> span);

    bool receiveFrame();
    void sendNextPacket();
    void prepareResampler(const AVFrame& frame);
    // Resamples the frame (or, with none, what the resampler still holds) into the buffer;
    // answers the number of samples made.
    int convert(const AVFrame* frame);
    // The part of the sample frames just made that lies in the wanted span; moves the position on.
    std::span<const std::uint8_t> trimmed(int count);
    std::size_t frameBytes() const;

    std::unique_ptr<MediaFile> file_;  // held by pointer so the reader can move
    Asset asset_;
    AVStream* stream_ = nullptr;
    SampleLayout layout_;
    SoundChannels channels_;
    int rate_;
    ffmpeg::CodecContextPtr codec_;
    ffmpeg::ResampleContextPtr resampler_;
    ffmpeg::PacketPtr packet_ = ffmpeg::makePacket();
    ffmpeg::FramePtr frame_ = ffmpeg::makeFrame();
    std::vector<std::uint8_t> buffer_;
    // Sample frame positions at the output rate, counted from source time 0.
    std::int64_t firstWanted_ = 0;
    std::int64_t endWanted_ = std::numeric_limits<std::int64_t>::max();
    std::optional<std::int64_t> position_;  // of the next sample the resampler gives
    bool draining_ = false;
    bool finished_ = false;
};

}  // namespace tarvi
