/*
 * Decodes a stretch of a media file into 16-bit mono samples and stores them as a WAV file for the
 * transcription engines. wav() checks the length, gathers the decoded chunks in memory and passes
 * them to writeTemporaryWav(), which puts the 44 bytes from header() in front. The file is written
 * only after decoding has finished, so a failure or a stop before then leaves nothing on disk.
 */
#include "core/Transcription/Sound.h"

#include <algorithm>

#include "core/Playbooks/Problem.h"
#include "platform/media/PcmReader.h"
#include "platform/system/Cancelled.h"
#include "platform/system/PrivateTemporaryFolder.h"
#include "platform/system/Uuid.h"

namespace tarvi::Sound {

namespace {

// Fills the header from front to back, so the calls must follow the order of the WAV fields, and
// their widths must add up to headerSize. A tag is taken as an array of five characters, four
// letters and the closing zero, so a literal of another length does not compile.
class HeaderWriter {
public:
    explicit HeaderWriter(std::array<std::uint8_t, headerSize>& bytes) : bytes_(bytes) {}
    void text(const char (&characters)[5]) {
        for (int i = 0; i < 4; ++i) bytes_[at_++] = static_cast<std::uint8_t>(characters[i]);
    }
    // Lowest byte first, as WAV requires: 16000 is 0x3E80 and goes out as 80 3E 00 00.
    void number(std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i) bytes_[at_++] = static_cast<std::uint8_t>(value >> (8 * i));
    }

private:
    std::array<std::uint8_t, headerSize>& bytes_;
    std::size_t at_ = 0;
};

// largestData divided by 32,000 bytes a second is about 134,218 s, or 37.3 hours, hence the 37 in
// the text.
Problem tooLong() {
    return Problem("This stretch is too long to transcribe at once. Transcribe it in parts of less than 37 hours.");
}

}  // namespace

std::array<std::uint8_t, headerSize> header(std::uint32_t dataBytes) {
    std::array<std::uint8_t, headerSize> bytes{};
    HeaderWriter out(bytes);
    out.text("RIFF");
    // The RIFF size counts what follows it: the 44 header bytes less the first 8, plus the
    // samples. largestData leaves room for these 36, so the sum cannot wrap.
    out.number(dataBytes + 36, 4);
    out.text("WAVE");
    out.text("fmt ");
    out.number(16, 4);
    out.number(1, 2);  // integer PCM
    out.number(1, 2);  // channels
    out.number(sampleRate, 4);
    out.number(bytesPerSecond, 4);
    out.number(2, 2);  // block align
    out.number(16, 2);  // bits per sample
    out.text("data");
    out.number(dataBytes, 4);
    return bytes;
}

Path writeTemporaryWav(std::span<const std::uint8_t> samples) {
    if (samples.size() > largestData) throw tooLong();
    const auto head = header(static_cast<std::uint32_t>(samples.size()));
    const Path file = privateTemporaryFolder() / ("tarvi-" + Uuid::random().text() + ".wav");
    Files::writeNewPrivate(file, {std::span<const std::uint8_t>(head), samples});
    return file;
}

Path wav(const Path& file, TimeRange range, std::stop_token stop) {
    const double seconds = std::max(0.0, range.upper - range.lower);
    // Refused before any decoding; a range that is not a number is refused too.
    if (!(seconds * bytesPerSecond <= static_cast<double>(largestData))) throw tooLong();
    auto reader =
        PcmReader::open(file, SampleLayout::int16, SoundChannels::mono, sampleRate, TimeSpan{range.lower, range.upper});
    if (!reader) throw Problem(Files::lastComponent(file) + " has no sound to transcribe.");
    Bytes samples;
    // The extra 2 bytes hold one more sample than the rounded-down size.
    samples.reserve(static_cast<std::size_t>(seconds * bytesPerSecond) + 2);
    for (;;) {
        if (stop.stop_requested()) throw Cancelled();
        const auto chunk = reader->read();
        if (chunk.empty()) break;
        samples.insert(samples.end(), chunk.begin(), chunk.end());
    }
    return writeTemporaryWav(samples);
}

}  // namespace tarvi::Sound
