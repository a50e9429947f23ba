#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stop_token>

#include "core/Format/TimeRange.h"
#include "platform/system/Files.h"

namespace tarvi::Sound {

// The sound handed to transcription engines: 16 kHz, one channel, signed 16-bit little-endian.
inline constexpr int sampleRate = 16000;
inline constexpr int bytesPerSecond = 32000;
inline constexpr std::size_t headerSize = 44;
// The most sample bytes one WAV file can describe (its size fields are 32 bits wide): about
// 37 hours of sound.
inline constexpr std::uint64_t largestData = 0xFFFFFFFFu - 36;

// The WAV header of a file of this format holding that many sample bytes (at most largestData).
std::array<std::uint8_t, headerSize> header(std::uint32_t dataBytes);

// The sound of the file over the range in a new temporary WAV file (see writeTemporaryWav), the
// first sound track mixed down to one channel at 16 kHz. The caller removes the file. Throws
// Problem when the file has no sound or the range is too long for one file, MediaError when the
// sound cannot be read, Cancelled when stop is requested; no file is left behind on failure.
Path wav(const Path& file, TimeRange range, std::stop_token stop);

// Writes the header and the samples to a new file "tarvi-<UUID>.wav" in the private temporary
// folder, readable by the user only, and returns its path; the caller removes it. Throws Problem
// when there are more samples than one file can hold, FileError when it cannot be written (no
// partial file is left).
Path writeTemporaryWav(std::span<const std::uint8_t> samples);

}  // namespace tarvi::Sound
