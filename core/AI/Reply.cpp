/*
 * Picks a JSON object out of free text and offers checks on its values that give null or false for
 * a missing or wrongly typed one.
 */
#include "core/AI/Reply.h"

#include "platform/json/Json.h"

#include <algorithm>

namespace tarvi::Reply {

std::optional<json::Value> object(std::string_view reply) {
    const auto first = reply.find('{');
    const auto last = reply.rfind('}');
    // A last "}" ahead of the first "{" encloses nothing and would make the length below wrong.
    if (first == std::string_view::npos || last == std::string_view::npos || last <= first) return std::nullopt;
    auto value = json::parseIfValid(reply.substr(first, last - first + 1));
    if (!value || !value->is_object()) return std::nullopt;
    return value;
}

// The pointer leads into the object and holds only while that object lives unchanged.
const json::Value* member(const json::Value& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

bool isListOfObjects(const json::Value* value) {
    return value != nullptr && value->is_array() &&
           std::all_of(value->begin(), value->end(), [](const json::Value& element) { return element.is_object(); });
}

}  // namespace tarvi::Reply
