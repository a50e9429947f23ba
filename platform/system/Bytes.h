#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvi {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text);
std::string textOf(const Bytes& bytes);

namespace Base64 {
// Standard alphabet, one line, padded with "=" to a whole group.
std::string encode(const Bytes& bytes);
// Nothing when the text is not padded standard base64.
std::optional<Bytes> decode(std::string_view text);
}  // namespace Base64

}  // namespace tarvi
