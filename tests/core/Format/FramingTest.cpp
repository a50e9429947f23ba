/*
 * Checks the JSON form of a framing, which holds a content box, a face box, a split and an
 * optional eyes spot. Content, face and split must be present and complete, while eyes may be
 * missing or null.
 */
#include <gtest/gtest.h>

#include "core/Format/FramingJson.h"
#include "support/JsonText.h"

namespace tarvi {
namespace {

TEST(Framing, DefaultsMatchTheStoredDefaults) {
    // These literals pin the defaults, so changing a default in code alone fails here.
    const auto decoded = decodeFrom(
        R"({"content":{"x":0,"y":0,"w":1,"h":1},"face":{"x":0.6,"y":0.44,"w":0.38,"h":0.56},"split":0.5})",
        decodeFraming);
    EXPECT_EQ(decoded, Framing());
    EXPECT_EQ(keysOf(encode(Framing())), (std::vector<std::string>{"content", "face", "split"}));
}

TEST(Framing, EyesAreOptionalAndCount) {
    const auto withNullEyes = decodeFrom(
        R"({"content":{"x":0,"y":0,"w":1,"h":1},"face":{"x":0.6,"y":0.44,"w":0.38,"h":0.56},"split":0.5,"eyes":null})",
        decodeFraming);
    EXPECT_FALSE(withNullEyes.eyes);
    Framing withEyes;
    withEyes.eyes = Spot{.x = 0.5, .y = 0.3};
    // Eyes take part in equality, so setting them alone makes a framing differ from the default.
    EXPECT_NE(withEyes, Framing());
    EXPECT_EQ(decodeFrom(json::dump(encode(withEyes), json::Style::compact), decodeFraming), withEyes);
}

TEST(Framing, EveryKeyButEyesIsRequired) {
    // The texts lack, in turn, content, face, split, the height inside content, and the y inside
    // eyes. An optional value that is present must still be complete.
    for (const char* text : {
             R"({"face":{"x":0,"y":0,"w":1,"h":1},"split":0.5})",
             R"({"content":{"x":0,"y":0,"w":1,"h":1},"split":0.5})",
             R"({"content":{"x":0,"y":0,"w":1,"h":1},"face":{"x":0,"y":0,"w":1,"h":1}})",
             R"({"content":{"x":0,"y":0,"w":1},"face":{"x":0,"y":0,"w":1,"h":1},"split":0.5})",
             R"({"content":{"x":0,"y":0,"w":1,"h":1},"face":{"x":0,"y":0,"w":1,"h":1},"split":0.5,"eyes":{"x":1}})",
         })
        EXPECT_THROW(decodeFrom(text, decodeFraming), json::DecodeError) << text;
}

}  // namespace
}  // namespace tarvi
