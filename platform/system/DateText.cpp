/*
 * Formats dates through ICU, once by the user's locale and once by fixed British conventions. Each
 * function opens a formatter that its unique_ptr closes on every path, and hands the same error
 * status on to written(), so a failure at an earlier step also ends as an empty text.
 */
#include "platform/system/DateText.h"

#include <unicode/udat.h>
#include <unicode/udatpg.h>
#include <unicode/ustring.h>

#include <iterator>
#include <memory>

namespace tarvi {

namespace {

using DateFormat = std::unique_ptr<UDateFormat, decltype(&udat_close)>;

// The date written by the format as UTF-8; empty when ICU fails.
std::string written(const DateFormat& format, Date date, UErrorCode& status) {
    // Catches a failed udat_open() of the caller before the format is used.
    if (U_FAILURE(status)) return {};
    UChar text[128];
    const int32_t length = udat_format(format.get(), date.unix() * 1000.0, text, std::size(text), nullptr, &status);
    if (U_FAILURE(status)) return {};
    char utf8[512];
    int32_t utf8Length = 0;
    // Cannot run out of room: 128 UTF-16 units take at most 3 bytes each, 384 in all.
    u_strToUTF8(utf8, sizeof utf8, &utf8Length, text, length, &status);
    if (U_FAILURE(status)) return {};
    return std::string(utf8, static_cast<std::size_t>(utf8Length));
}

}  // namespace

std::string abbreviatedDateAndShortTime(Date date) {
    UErrorCode status = U_ZERO_ERROR;
    // ICU takes the time style first, then the date style.
    const DateFormat format(udat_open(UDAT_SHORT, UDAT_MEDIUM, nullptr, nullptr, -1, nullptr, -1, &status),
                            &udat_close);
    return written(format, date, status);
}

std::string britishDayAndTime(Date date) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UDateTimePatternGenerator, decltype(&udatpg_close)> generator(udatpg_open("en_GB", &status),
                                                                                        &udatpg_close);
    if (U_FAILURE(status)) return {};
    // Names only the wanted fields; the generator chooses their order and punctuation for the
    // locale.
    static constexpr UChar skeleton[] = u"dMMMHHmm";
    UChar pattern[64];
    const int32_t patternLength =
        udatpg_getBestPattern(generator.get(), skeleton, -1, pattern, std::size(pattern), &status);
    if (U_FAILURE(status)) return {};
    const DateFormat format(
        udat_open(UDAT_PATTERN, UDAT_PATTERN, "en_GB", nullptr, -1, pattern, patternLength, &status), &udat_close);
    return written(format, date, status);
}

}  // namespace tarvi
