/*
 * Checks how caption styles are layered and stored. over() lays a style on a base field by field:
 * a set field wins and an unset one takes the base's value. The JSON cases hold the same
 * difference between unset and empty, because encoding leaves unset fields out and decoding must
 * give back an equal style. The built-in presets are the sample data for both halves.
 */
#include <gtest/gtest.h>

#include "core/Format/CaptionStyleJson.h"
#include "support/JsonText.h"

namespace tarvi {
namespace {

TEST(CaptionStyle, EmptyStyleIsNeutralInEitherPlace) {
    for (const auto& style : CaptionStyle::builtIn()) {
        EXPECT_EQ(CaptionStyle().over(style), style);
        EXPECT_EQ(style.over(CaptionStyle()), style);
    }
}

TEST(CaptionStyle, BoldOverPop) {
    // The merged result is spelled out, so a preset change that reaches it fails here.
    const CaptionStyle expected{
        .id = "bold",
        .name = "Bold Keyword",
        .weight = 0.62,
        .size = 96,
        .fill = "FFFFFF",
        .outline = "000000",
        .stroke = 24,
        .shadow = false,
        .pill = "",
        .bigScale = 1.45,
        .bigFill = "FFD60A",
        .y = 0.3,
        .seam = true,
        .most = 12,
        .motion = "words",
        .upper = false,
    };
    EXPECT_EQ(CaptionStyle::bold().over(CaptionStyle::pop()), expected);
}

TEST(CaptionStyle, SetButEmptyValuesWinOverTheBase) {
    const auto clean = CaptionStyle::clean().over(CaptionStyle::pop());
    EXPECT_EQ(clean.outline, "");
    EXPECT_EQ(clean.fill, "FFFFFF");
    EXPECT_EQ(clean.pill, "");
    EXPECT_EQ(clean.bigFill, "");
    EXPECT_EQ(clean.upper, false);
    EXPECT_EQ(clean.shadow, true);
    // An explicit false counts as set, so it must not fall through to the base.
    EXPECT_EQ((CaptionStyle{.seam = false}).over(CaptionStyle::pop()).seam, false);
}

TEST(CaptionStyle, PresetsInOrder) {
    std::vector<std::string> ids;
    for (const auto& style : CaptionStyle::builtIn()) ids.push_back(style.id.value_or(""));
    EXPECT_EQ(ids, (std::vector<std::string>{"pop", "clean", "bold", "story", "boxed"}));
    // 16 keys is also the number of fields the merged style above spells out.
    EXPECT_EQ(keysOf(encode(CaptionStyle::pop())).size(), 16u);
}

TEST(CaptionStyle, JsonWritesOnlySetFields) {
    EXPECT_EQ(json::dump(encode(CaptionStyle()), json::Style::compact), "{}");
    EXPECT_EQ(decodeFrom("{}", decodeCaptionStyle), CaptionStyle());
    // A null value reads as unset, the same as a missing key.
    EXPECT_EQ(decodeFrom(R"({"id":null,"size":null,"shadow":null,"most":null})", decodeCaptionStyle), CaptionStyle());
    EXPECT_EQ(decodeFrom(R"({"size":90})", decodeCaptionStyle), (CaptionStyle{.size = 90}));
    // A fractional count is refused, not rounded.
    EXPECT_THROW(decodeFrom(R"({"most":2.5})", decodeCaptionStyle), json::DecodeError);
    EXPECT_THROW(decodeFrom(R"({"shadow":"yes"})", decodeCaptionStyle), json::DecodeError);
    for (const auto& style : CaptionStyle::builtIn())
        EXPECT_EQ(decodeFrom(encode(style).dump(), decodeCaptionStyle), style);
}

TEST(CaptionStyle, AbsentDiffersFromEmptyInEqualityAndHash) {
    const CaptionStyle none{};
    const CaptionStyle empty{.outline = ""};
    EXPECT_NE(none, empty);
    // The hash has to mix in whether a field is set, or an empty outline would collide with no
    // outline.
    EXPECT_NE(std::hash<CaptionStyle>{}(none), std::hash<CaptionStyle>{}(empty));
    EXPECT_EQ(std::hash<CaptionStyle>{}(CaptionStyle::bold()), std::hash<CaptionStyle>{}(CaptionStyle(CaptionStyle::bold())));
}

}  // namespace
}  // namespace tarvi
