/*
 * Holds the caption presets and the two operations that work on a style field by field, merging
 * and hashing. Both go through eachField, which walks captionStyleFields, so a field missing from
 * that list would be neither inherited nor hashed. Presets other than pop are partial and get
 * their remaining values when over lays them on a fuller style.
 */
#include "core/Format/CaptionStyle.h"

namespace tarvi {

namespace {

// Calls f(key, field of each style…) for every field in declaration order.
template <class F, class... Styles>
void eachField(F&& f, Styles&... styles) {
    // The member pointer is applied to each style in turn, so f sees the same field of all of them
    // side by side. Constness follows each argument, which lets over write to its first style
    // while the base stays read-only.
    const auto one = [&](const auto& field) { f(field.first, (styles.*field.second)...); };
    std::apply([&](const auto&... field) { (one(field), ...); }, captionStyleFields);
}

}  // namespace

const CaptionStyle& CaptionStyle::pop() {
    static const CaptionStyle style{
        .id = "pop",
        .name = "Pop",
        .weight = 0.56,
        .size = 84,
        .fill = "FFFFFF",
        .outline = "000000",
        .stroke = 30,
        .shadow = false,
        .pill = "",
        .bigScale = 1.7,
        .bigFill = "",
        .y = 0.3,
        .seam = true,
        .most = 24,
        .motion = "pop",
        .upper = false,
    };
    return style;
}

const CaptionStyle& CaptionStyle::clean() {
    static const CaptionStyle style{
        .id = "clean",
        .name = "Clean",
        .weight = 0.4,
        .size = 62,
        .outline = "",
        .shadow = true,
        .bigScale = 1.3,
        .y = 0.7,
        .seam = false,
        .most = 30,
        .motion = "fade",
    };
    return style;
}

const CaptionStyle& CaptionStyle::bold() {
    static const CaptionStyle style{
        .id = "bold",
        .name = "Bold Keyword",
        .weight = 0.62,
        .size = 96,
        .outline = "000000",
        .stroke = 24,
        .bigScale = 1.45,
        .bigFill = "FFD60A",
        .most = 12,
        .motion = "words",
    };
    return style;
}

const CaptionStyle& CaptionStyle::story() {
    static const CaptionStyle style{
        .id = "story",
        .name = "Story",
        .size = 78,
        .outline = "FF5FA2",
        .stroke = 34,
        .bigScale = 2.2,
        .y = 0.5,
        .seam = false,
        .most = 18,
        .motion = "rise",
    };
    return style;
}

const CaptionStyle& CaptionStyle::boxed() {
    static const CaptionStyle style{
        .id = "boxed",
        .name = "Boxed",
        .weight = 0.4,
        .size = 64,
        .fill = "111111",
        .outline = "",
        .pill = "FFFFFF",
        .bigScale = 1.35,
        .bigFill = "E0245E",
        .y = 0.66,
        .seam = false,
        .most = 26,
        .motion = "pop",
    };
    return style;
}

const std::vector<CaptionStyle>& CaptionStyle::builtIn() {
    // Holds copies of the presets, so an element's address differs from that of the preset
    // function's own object; compare by value or id.
    static const std::vector<CaptionStyle> styles{pop(), clean(), bold(), story(), boxed()};
    return styles;
}

CaptionStyle CaptionStyle::over(const CaptionStyle& baseStyle) const {
    CaptionStyle result = *this;
    eachField(
        [](std::string_view, auto& field, const auto& under) {
            // Tests presence, not content. For clean over pop, the unset stroke becomes 30, while
            // the outline stays "" instead of turning into "000000".
            if (!field) field = under;
        },
        result, baseStyle);
    return result;
}

std::size_t hashValue(const CaptionStyle& style) {
    std::size_t seed = 0;
    eachField(
        [&seed](std::string_view, const auto& field) {
            const std::size_t h = std::hash<std::decay_t<decltype(field)>>{}(field);
            // Mixes in the seed's own shifted bits, so the result depends on field order and equal
            // values in different fields, such as fill and outline, do not cancel out.
            seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        },
        style);
    return seed;
}

}  // namespace tarvi
