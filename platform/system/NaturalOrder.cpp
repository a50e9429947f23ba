#include "platform/system/NaturalOrder.h"

#include <unicode/ucol.h>

#include <stdexcept>

namespace tarvi {

struct NaturalOrder::Collator {
    UCollator* handle = nullptr;
    ~Collator() { ucol_close(handle); }
};

NaturalOrder::NaturalOrder() : collator_(std::make_unique<Collator>()) {
    UErrorCode status = U_ZERO_ERROR;
    // The root collation: the user's language may reorder letters, not digits or case.
    collator_->handle = ucol_open("", &status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU has no root collation");
    // Secondary strength tells accents apart but not case; numeric collation reads digit runs as
    // numbers.
    ucol_setStrength(collator_->handle, UCOL_SECONDARY);
    ucol_setAttribute(collator_->handle, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
}

NaturalOrder::~NaturalOrder() = default;
NaturalOrder::NaturalOrder(NaturalOrder&&) noexcept = default;
NaturalOrder& NaturalOrder::operator=(NaturalOrder&&) noexcept = default;

bool NaturalOrder::operator()(std::string_view a, std::string_view b) const {
    UErrorCode status = U_ZERO_ERROR;
    const auto result = ucol_strcollUTF8(collator_->handle, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                         static_cast<int32_t>(b.size()), &status);
    return U_SUCCESS(status) && result == UCOL_LESS;
}

}  // namespace tarvi
