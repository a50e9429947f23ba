/*
 * Decodes to UTF-16 and encodes back, relying on ICU's decoder to substitute U+FFFD.
 */
#include "platform/text/Utf8Repair.h"

#include <unicode/unistr.h>

namespace tarvi {

std::string repairUtf8(std::string_view bytes) {
    std::string repaired;
    icu::UnicodeString::fromUTF8(icu::StringPiece(bytes.data(), static_cast<int32_t>(bytes.size())))
        .toUTF8String(repaired);
    return repaired;
}

}  // namespace tarvi
