/*
 * Converts between the stored count from 2001, Unix time and ISO 8601 text. Reading a text checks
 * its fixed positions and ranges first, then works out the day number with calendar arithmetic of
 * its own, so the machine's time zone plays no part. Writing goes through gmtime_r and is in UTC
 * as well.
 */
#include "platform/system/Date.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>

namespace tarvi {

namespace {
// Seconds between 1970-01-01 and 2001-01-01, both UTC.
constexpr double referenceOffset = 978307200.0;

// Days from 1970-01-01 to the given day of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // January and February count to the year before, so a leap day comes last in its year and
    // shifts no later month.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are moved down first; this keeps yearOfEra
    // within 0 to 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // Months count from March as 0: 1 April gives (153 * 1 + 2) / 5 = 31, the length of March.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days. For 1970-01-01 this is 4 * 146097 + 135080 - 719468 =
    // 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

unsigned daysInMonth(std::int64_t year, unsigned month) {
    static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The number written by `count` digits at `at`, or -1.
int digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}
}  // namespace

Date Date::now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return fromUnix(std::chrono::duration<double>(since).count());
}

Date Date::fromUnix(double unixSeconds) { return Date{unixSeconds - referenceOffset}; }

double Date::unix() const { return seconds + referenceOffset; }

std::string Date::iso8601() const {
    // Rounds down before 1970 too, where a plain cast would round toward zero, into the next
    // second.
    const double whole = std::floor(unix());
    // Beyond what a calendar year of four digits holds (or not a number): the reference date.
    const bool representable = std::isfinite(whole) && std::abs(whole) < 2.5e11;
    const auto time = static_cast<std::time_t>(representable ? whole : referenceOffset);
    std::tm parts{};
    ::gmtime_r(&time, &parts);
    char text[40];
    const auto length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return std::string(text, length);
}

std::optional<Date> Date::fromIso8601(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss then the zone.
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
    // Fields that digitsAt() refused are -1 and fail here. The month is checked before
    // daysInMonth() uses it as an index.
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > static_cast<int>(daysInMonth(year, month)) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;

    const std::string_view zone = text.substr(19);
    int offsetMinutes = 0;
    if (zone != "Z") {
        // The length is not checked yet; for a zone too short, digitsAt() gives -1.
        const int zoneHours = digitsAt(zone, 1, 2), zoneMinutes = digitsAt(zone, 4, 2);
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' || zoneHours < 0 ||
            zoneHours > 23 || zoneMinutes < 0 || zoneMinutes > 59)
            return std::nullopt;
        offsetMinutes = (zone[0] == '-' ? -1 : 1) * (zoneHours * 60 + zoneMinutes);
    }
    // The offset is subtracted to reach UTC: 14:05 at +02:00 is 12:05 UTC.
    const std::int64_t unixSeconds = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
                                     hour * 3600 + minute * 60 + second - offsetMinutes * 60;
    return fromUnix(static_cast<double>(unixSeconds));
}

}  // namespace tarvi
