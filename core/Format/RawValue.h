#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace tarvi {

// The texts of an enumeration whose cases are stored as text. Each such enumeration specialises
// this next to its declaration with one table, in case order:
//   template <> struct RawValues<Kind> {
//       static constexpr std::array table{std::pair{Kind::stream, std::string_view("stream")}, …};
//   };
template <class E>
struct RawValues;

// The text a case is stored as.
template <class E>
constexpr std::string_view rawValue(E value) {
    for (const auto& [each, text] : RawValues<E>::table)
        if (each == value) return text;
    return {};
}

// The case stored as exactly this text (case included); nothing for any other text.
template <class E>
constexpr std::optional<E> fromRawValue(std::string_view text) {
    for (const auto& [each, raw] : RawValues<E>::table)
        if (raw == text) return each;
    return std::nullopt;
}

// Every case, in declaration order.
template <class E>
constexpr auto allCases() {
    constexpr auto& table = RawValues<E>::table;
    std::array<E, table.size()> cases{};
    for (std::size_t i = 0; i < table.size(); ++i) cases[i] = table[i].first;
    return cases;
}

}  // namespace tarvi
