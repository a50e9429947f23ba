#include "app/Editor/Player/StretchCosts.h"

#include <algorithm>
#include <cmath>

namespace tarvi {

namespace {

// Seconds each of `count` things took of `seconds`, where that is a time at all.
std::optional<double> each(double seconds, std::int64_t count) {
    const double per = seconds / static_cast<double>(count);
    return count > 0 && std::isfinite(per) && per > 0 ? std::optional(per) : std::nullopt;
}

}  // namespace

void StretchCosts::still(std::int64_t read, double seconds) {
    readEach_ = each(seconds, std::max<std::int64_t>(0, read) + 1).value_or(0);
    pictureEach_ = 0;
}

void StretchCosts::drew(const BackwardStretches::Stretch& stretch, std::int64_t read, BackwardStretches::Drawn drawn) {
    // The decoder seeks to the key picture, the largest of its group to decode, before its first
    // picture too: that picture tells what reading on costs only where it read on further than
    // the stretch then draws pictures (for a stretch from its key picture, a tenth of a second
    // of 4K taken for a frame read would spread the pictures before it over ten times the wait).
    if (read > stretch.count()) {
        if (const auto reading = each(drawn.firstPicture, read + 1)) readEach_ = *reading;
    }
    if (const auto picture = each(drawn.seconds - drawn.firstPicture, stretch.count() - 1)) {
        pictureEach_ = *picture;
        pictureStep_ = std::max<std::int64_t>(1, stretch.step);
    }
}

double StretchCosts::pictureAt(std::int64_t step) const {
    const double reading = readEach_ * static_cast<double>(step);
    if (!(pictureEach_ > 0)) return reading;
    // Every frame between two pictures is read as on the way to a stretch.
    return std::max(reading, pictureEach_ + readEach_ * static_cast<double>(step - pictureStep_));
}

std::optional<double> StretchCosts::expected(const BackwardStretches::Stretch& stretch, std::int64_t read) const {
    if (!(readEach_ > 0)) return std::nullopt;
    const double first = readEach_ * static_cast<double>(std::max<std::int64_t>(0, read) + 1);
    const double seconds = first + pictureAt(std::max<std::int64_t>(1, stretch.step)) *
                                       static_cast<double>(std::max<std::int64_t>(0, stretch.count() - 1));
    return std::isfinite(seconds) ? std::optional(seconds) : std::nullopt;
}

}  // namespace tarvi
