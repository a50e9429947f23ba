/*
 * Compares names through an ICU collator that each thread builds on its first call and keeps. If
 * ICU cannot make one, the null result is kept as well, and that thread's calls compare bytes
 * instead.
 */
#include "platform/text/NaturalOrder.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include <memory>

namespace tarvi {

namespace {

// A collator per thread: ICU collators are not meant to be shared while comparing.
icu::Collator* collator() {
    thread_local std::unique_ptr<icu::Collator> made = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) return std::unique_ptr<icu::Collator>();
        c->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        // Secondary strength: accents count, case does not.
        c->setAttribute(UCOL_STRENGTH, UCOL_SECONDARY, status);
        if (U_FAILURE(status)) return std::unique_ptr<icu::Collator>();
        return c;
    }();
    return made.get();
}

}  // namespace

bool naturalLess(std::string_view a, std::string_view b) {
    if (auto* c = collator()) {
        UErrorCode status = U_ZERO_ERROR;
        const auto order = c->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                          icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
        if (U_SUCCESS(status) && order != UCOL_EQUAL) return order == UCOL_LESS;
    }
    // Reached without a collator, on a failed comparison, or when the collator calls the names
    // equal: "track 2" and "Track 2" differ only in case, so their bytes put "Track 2" first.
    return a < b;
}

}  // namespace tarvi
