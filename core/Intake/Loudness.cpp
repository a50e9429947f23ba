/*
 * Turns a media file's sound into one peak byte per short window and answers how loud a stretch of
 * time is. `of` tries the cache first and falls back to `measure`, which goes through the samples
 * chunk by chunk and hands each window's peak to `levelOfPeak`. `level` then finds the loudest
 * byte in a time range, and `amplitude` undoes the logarithm.
 */
#include "core/Intake/Loudness.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/media/PcmReader.h"
#include "platform/system/Cancelled.h"
#include "platform/system/Files.h"
#include "platform/system/OwnFolders.h"
#include "platform/system/UserError.h"

namespace tarvi {

namespace {

constexpr int measuringRate = 8000;

// A time as a level index, cut toward zero; times beyond what an index can hold are held there.
long long indexOf(double seconds, int rate) {
    const double index = std::trunc(seconds * rate);
    constexpr double limit = static_cast<double>(std::numeric_limits<long long>::max() / 2);
    // NaN passes through clamp unchanged, and casting it to an integer is undefined. Half the
    // largest value leaves room for the + 1 that `level` adds.
    if (std::isnan(index)) return 0;
    return static_cast<long long>(std::clamp(index, -limit, limit));
}

}  // namespace

// Maps −60…0 dB onto 0…255 and cuts the fraction: a peak of 3277 is about −20 dB, so 40 / 60 * 255
// gives 170. Zero is answered first because its logarithm is minus infinity.
std::uint8_t Loudness::levelOfPeak(int peak) {
    if (peak <= 0) return 0;
    const double x = (20.0 * std::log10(peak / 32768.0) + 60.0) / 60.0 * 255.0;
    return static_cast<std::uint8_t>(std::clamp(x, 0.0, 255.0));
}

std::vector<std::uint8_t> Loudness::measure(const std::filesystem::path& file, int perSecond, std::stop_token stop) {
    auto reader = PcmReader::open(file, SampleLayout::int16, SoundChannels::mono, measuringRate);
    if (!reader) return {};
    const int window = measuringRate / std::max(perSecond, 1);
    std::vector<std::uint8_t> levels;
    // Both carry over from one chunk to the next, so windows need not line up with chunks.
    int peak = 0;
    int count = 0;
    for (;;) {
        if (stop.stop_requested()) throw Cancelled();
        const auto chunk = reader->read();
        if (chunk.empty()) break;
        // Samples are scanned where the reader left them; only the level bytes are kept.
        const std::size_t samples = chunk.size() / 2;
        for (std::size_t i = 0; i < samples; ++i) {
            std::int16_t sample;
            std::memcpy(&sample, chunk.data() + i * 2, 2);
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
            if (++count == window) {
                levels.push_back(levelOfPeak(peak));
                peak = 0;
                count = 0;
            }
        }
    }
    return levels;
}

std::filesystem::path Loudness::cacheFile(const std::filesystem::path& cache, const Uuid& source) {
    return cache / "loudness" / (source.text() + ".bin");
}

Loudness Loudness::of(const Source& source, const std::optional<std::filesystem::path>& cache, std::stop_token stop) {
    if (cache) {
        try {
            // The file holds bare level bytes without their rate, so a changed perSecond would
            // misread curves stored earlier.
            return {Files::read(cacheFile(*cache, source.id)), perSecond};
        } catch (const FileError&) {
            // No cache yet, or an unreadable one: measure afresh.
        }
    }
    Loudness loudness{measure(source.url(), perSecond, stop), perSecond};
    if (cache) {
        try {
            OwnFolders::made(*cache, "loudness");
            Files::writeAtomically(cacheFile(*cache, source.id), loudness.levels);
        } catch (const UserError&) {
            // An unwritable cache only means measuring again next time.
        }
    }
    return loudness;
}

Loudness Loudness::ofFile(const std::filesystem::path& file, std::stop_token stop) {
    return {measure(file, 100, stop), 100};
}

double Loudness::level(double from, double to) const {
    // At 10 levels per second, 1.0 to 1.25 covers indexes 10 to 12. A range wholly outside the
    // curve leaves lo at or above hi.
    const long long lo = std::max(indexOf(from, rate), 0LL);
    const long long hi = std::min(indexOf(to, rate) + 1, static_cast<long long>(levels.size()));
    if (lo >= hi) return 0;
    const auto loudest = std::max_element(levels.begin() + lo, levels.begin() + hi);
    return *loudest / 255.0;
}

double Loudness::amplitude(double from, double to) const {
    const double v = level(from, to);
    // Level 0 counts as silence; the formula alone would give −60 dB, an amplitude of 0.001.
    if (v <= 0) return 0;
    return std::pow(10.0, (v * 60.0 - 60.0) / 20.0);
}

}  // namespace tarvi
