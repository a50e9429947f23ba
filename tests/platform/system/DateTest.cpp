/*
 * Checks that Date converts between Unix seconds and ISO 8601 text, writing UTC with a Z, reading
 * numeric offsets too, and giving no value for text outside one strict form.
 */
#include <gtest/gtest.h>

#include "platform/system/Date.h"

namespace tarvi {
namespace {

TEST(Date, Iso8601RoundTripsWholeSecondsInAnyZone) {
    const Date date = Date::fromUnix(1772892309);
    EXPECT_EQ(date.iso8601(), "2026-03-07T14:05:09Z");
    EXPECT_EQ(Date::fromIso8601("2026-03-07T14:05:09Z"), date);
    // The offset is subtracted: 16:35:09 at +02:30 is 14:05:09 in UTC.
    EXPECT_EQ(Date::fromIso8601("2026-03-07T16:35:09+02:30"), date);
    EXPECT_EQ(Date::fromIso8601("2026-03-07T09:05:09-05:00"), date);
    EXPECT_EQ(Date::fromIso8601("2024-02-29T00:00:00Z"), Date::fromUnix(1709164800));
    EXPECT_EQ(Date::fromIso8601("1969-12-31T23:59:59Z"), Date::fromUnix(-1));
}

TEST(Date, Iso8601RefusesOtherForms) {
    // 2026 is no leap year, so its 29 February is refused, while that of 2024 is read above.
    for (const char* text : {"", "2026-03-07", "2026-03-07 14:05:09Z", "2026-03-07T14:05:09", "2026-03-07T14:05:09.5Z",
                             "2026-02-29T00:00:00Z", "2026-13-01T00:00:00Z", "2026-03-07T24:00:00Z",
                             "2026-03-07T14:05:09+0200", "2026-03-07T14:05:09z", "20x6-03-07T14:05:09Z"})
        EXPECT_EQ(Date::fromIso8601(text), std::nullopt) << text;
}

}  // namespace
}  // namespace tarvi
