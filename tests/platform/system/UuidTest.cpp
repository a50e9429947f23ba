/*
 * Checks the text form of Uuid: parsing in either case, writing in upper case, refusing malformed
 * texts.
 */
#include <gtest/gtest.h>

#include "platform/system/Uuid.h"

namespace tarvi {
namespace {

TEST(Uuid, WritesUpperCaseAndReadsEitherCase) {
    const auto id = Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->text(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(Uuid::parse(id->text()), id);
}

TEST(Uuid, RefusesMalformedTexts) {
    for (const char* text : {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5",
                             "G621E1F8-C36C-495A-93FC-0C247A3E6E5F", "E621E1F8-C36C-495A-93FC_0C247A3E6E5F"})
        EXPECT_FALSE(Uuid::parse(text)) << text;
}

TEST(Uuid, RandomIdsAreVersionFourAndDistinct) {
    const auto a = Uuid::random();
    const auto b = Uuid::random();
    EXPECT_NE(a, b);
    // Index 14 starts the third group, after 8 digits, a hyphen, 4 digits and a hyphen; that digit
    // is the version.
    EXPECT_EQ(a.text()[14], '4');
}

}  // namespace
}  // namespace tarvi
