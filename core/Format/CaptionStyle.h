#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace tarvi {

// How captions look and move. Every field is optional: a style is laid over a base style and
// carries only what differs. Present but empty texts and false values count as set. Colours are
// texts of six or eight hexadecimal digits (see the caption drawing for how they are read).
struct CaptionStyle {
    // Finds a preset; a saved style's id is made from its name.
    std::optional<std::string> id;
    std::optional<std::string> name;
    // The id of the preset this style is laid over.
    std::optional<std::string> base;
    // Font family names separated by ",", tried in order.
    std::optional<std::string> font;
    // −1 thinnest … 0 regular … 1 heaviest.
    std::optional<double> weight;
    // Points for a frame whose shorter side is 1080 pixels.
    std::optional<double> size;
    std::optional<std::string> fill;
    std::optional<std::string> outline;
    // Outline width as a percentage of the font size.
    std::optional<double> stroke;
    std::optional<bool> shadow;
    // Colour of a rounded box behind the text.
    std::optional<std::string> pill;
    std::optional<double> bigScale;
    std::optional<std::string> bigFill;
    // Height of the caption's centre as a share of the frame height from the top.
    std::optional<double> y;
    std::optional<bool> seam;
    // Characters a caption should not exceed.
    std::optional<std::int64_t> most;
    // Entrance and exit motion names.
    std::optional<std::string> motion;
    std::optional<std::string> exit;
    std::optional<bool> upper;

    // The built-in presets, made once. pop sets every field but base, font and exit; the others
    // leave their unset fields to pop.
    static const CaptionStyle& pop();
    static const CaptionStyle& clean();
    static const CaptionStyle& bold();
    static const CaptionStyle& story();
    static const CaptionStyle& boxed();
    // The five presets in the order pop, clean, bold, story, boxed.
    static const std::vector<CaptionStyle>& builtIn();

    // This style laid over base: every field (id, name and base included) is this style's when
    // set, else the base's.
    CaptionStyle over(const CaptionStyle& base) const;

    bool operator==(const CaptionStyle&) const = default;
};

// Every field with its JSON key, in declaration order: the one list that merging, hashing and
// coding go through.
inline constexpr std::tuple captionStyleFields{
    std::pair{std::string_view("id"), &CaptionStyle::id},
    std::pair{std::string_view("name"), &CaptionStyle::name},
    std::pair{std::string_view("base"), &CaptionStyle::base},
    std::pair{std::string_view("font"), &CaptionStyle::font},
    std::pair{std::string_view("weight"), &CaptionStyle::weight},
    std::pair{std::string_view("size"), &CaptionStyle::size},
    std::pair{std::string_view("fill"), &CaptionStyle::fill},
    std::pair{std::string_view("outline"), &CaptionStyle::outline},
    std::pair{std::string_view("stroke"), &CaptionStyle::stroke},
    std::pair{std::string_view("shadow"), &CaptionStyle::shadow},
    std::pair{std::string_view("pill"), &CaptionStyle::pill},
    std::pair{std::string_view("bigScale"), &CaptionStyle::bigScale},
    std::pair{std::string_view("bigFill"), &CaptionStyle::bigFill},
    std::pair{std::string_view("y"), &CaptionStyle::y},
    std::pair{std::string_view("seam"), &CaptionStyle::seam},
    std::pair{std::string_view("most"), &CaptionStyle::most},
    std::pair{std::string_view("motion"), &CaptionStyle::motion},
    std::pair{std::string_view("exit"), &CaptionStyle::exit},
    std::pair{std::string_view("upper"), &CaptionStyle::upper},
};

// Over all 19 fields in declaration order, so that caption pictures can be cached by style.
std::size_t hashValue(const CaptionStyle& style);

}  // namespace tarvi

template <>
struct std::hash<tarvi::CaptionStyle> {
    std::size_t operator()(const tarvi::CaptionStyle& style) const noexcept { return tarvi::hashValue(style); }
};
