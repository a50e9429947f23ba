#include "platform/system/DateText.h"

#include <unicode/udat.h>
#include <unicode/ustring.h>

#include <memory>

namespace tarvi {

std::string abbreviatedDateAndShortTime(Date date) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UDateFormat, decltype(&udat_close)> format(
        udat_open(UDAT_SHORT, UDAT_MEDIUM, nullptr, nullptr, -1, nullptr, -1, &status), &udat_close);
    if (U_FAILURE(status)) return {};
    UChar text[128];
    const int32_t length = udat_format(format.get(), date.unix() * 1000.0, text, 128, nullptr, &status);
    if (U_FAILURE(status)) return {};
    char utf8[512];
    int32_t utf8Length = 0;
    u_strToUTF8(utf8, sizeof utf8, &utf8Length, text, length, &status);
    if (U_FAILURE(status)) return {};
    return std::string(utf8, static_cast<std::size_t>(utf8Length));
}

}  // namespace tarvi
