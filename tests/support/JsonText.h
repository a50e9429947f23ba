#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Json.h"

namespace tarvi {

// Decodes a record from JSON text with its decode function: decodeFrom(R"({...})", decodeClip).
template <class F>
auto decodeFrom(std::string_view text, F&& decode) {
    const auto document = json::parse(text);
    return decode(json::Reader(document));
}

// The keys of an encoded object, sorted.
inline std::vector<std::string> keysOf(const json::Value& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

}  // namespace tarvi
