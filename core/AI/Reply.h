#pragma once

#include <optional>
#include <string_view>

#include "platform/json/JsonReader.h"

namespace tarvi::Reply {

// The JSON object in a model's reply: the text from its first "{" to its last "}", when that
// parses as an object. Words and code fences around it are ignored as long as they hold no braces.
std::optional<json::Value> object(std::string_view reply);

// The member of a reply's object under key, or null (also when the value is no object).
const json::Value* member(const json::Value& object, const char* key);

// Whether the value is a list whose every element is an object (an empty list is one).
bool isListOfObjects(const json::Value* value);

}  // namespace tarvi::Reply
