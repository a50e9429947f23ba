/*
 * Turns caption cues into SRT text, with srt numbering the entries and calling time for both ends
 * of each.
 */
#include "core/Export/Subtitles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace tarvi::Subtitles {

std::string time(double seconds) {
    constexpr double kLargest = 9.0e18;
    double rounded = std::isfinite(seconds) ? std::round(seconds * 1000) : 0;
    // Below the 64-bit limit of about 9.22e18, so the cast stays defined even when the product
    // overflowed to infinity. For example, 3661.5 s gives 3661500 ms and "01:01:01,500".
    rounded = std::clamp(rounded, 0.0, kLargest);
    const auto ms = static_cast<std::int64_t>(rounded);
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld,%03lld", static_cast<long long>(ms / 3'600'000),
                  static_cast<long long>((ms / 60'000) % 60), static_cast<long long>((ms / 1000) % 60),
                  static_cast<long long>(ms % 1000));
    return text;
}

std::string srt(const std::vector<CaptionCue>& cues) {
    std::string text;
    for (std::size_t i = 0; i < cues.size(); ++i) {
        if (i > 0) text += '\n';
        text += std::to_string(i + 1) + '\n' + time(cues[i].start) + " --> " + time(cues[i].end) + '\n' + cues[i].text + '\n';
    }
    return text;
}

}  // namespace tarvi::Subtitles
