/*
 * Checks Base64 in both directions over inputs of every length modulo three, and that decoding
 * refuses text which is unpadded, mispadded or in the URL-safe alphabet.
 */
#include <gtest/gtest.h>

#include "platform/system/Bytes.h"

namespace tarvi {
namespace {

TEST(Base64, EncodesAndPadsEachGroupLength) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe", "//4="}};
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::encode(bytesOf(plain)), encoded);
        EXPECT_EQ(Base64::decode(encoded), bytesOf(plain)) << encoded;
    }
}

TEST(Base64, RefusesWhatIsNotPaddedStandardBase64) {
    // "Zg==Zg==" is two valid groups, but padding may end only the last one.
    for (const char* text : {"Zg", "Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "-_8="}) EXPECT_FALSE(Base64::decode(text)) << text;
}

}  // namespace
}  // namespace tarvi
