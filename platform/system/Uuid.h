#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarvi {

// A 128-bit identifier, written as 36 upper-case characters (8-4-4-4-12 hexadecimal groups).
class Uuid {
public:
    // The nil identifier (all zero); records use random() for their fresh ids.
    constexpr Uuid() = default;
    explicit constexpr Uuid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    // A fresh version-4 identifier. Thread-safe: each thread draws from its own generator.
    static Uuid random();
    // Reads the 36-character form, digits in either case; nothing for any other text.
    static std::optional<Uuid> parse(std::string_view text);

    std::string text() const;
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

    auto operator<=>(const Uuid&) const = default;
    bool operator==(const Uuid&) const = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace tarvi

template <>
struct std::hash<tarvi::Uuid> {
    std::size_t operator()(const tarvi::Uuid& id) const noexcept {
        std::size_t h = 0;
        for (auto b : id.bytes()) h = h * 131 + b;
        return h;
    }
};
