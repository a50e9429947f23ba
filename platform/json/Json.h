#pragma once

// The full JSON library, for the .cpp files that code records. Public headers include
// <nlohmann/json_fwd.hpp> at most.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/json/JsonReader.h"

namespace tarvi::json {

// A value could not be written (a number that is not finite).
class EncodeError : public UserError {
public:
    using UserError::UserError;
};

enum class Style { pretty, compact };

// Parses a whole document; throws DecodeError with the parser's position when it is not JSON,
// holds a number beyond the range of a double, or nests arrays and objects more than 512 deep.
Value parse(std::string_view text);
Value parse(const Bytes& bytes);
// The same, giving nothing instead of throwing.
std::optional<Value> parseIfValid(std::string_view text);
// The members of a top-level object that can be read, as far as the text goes: a member whose
// value cannot be parsed is left out and the next one is read; an object cut short keeps the
// members before the cut. Text that is no object at all gives an empty object.
Value readableMembers(std::string_view text);
// Where the value of the top-level member `key` lies in the text of a JSON object, as an offset and
// a length, white space left out; nothing when the text is no object or has no such member. The
// text need not be valid beyond what is walked to find it.
std::optional<std::pair<std::size_t, std::size_t>> memberSpan(std::string_view text, std::string_view key);

// Writes with sorted keys, "/" unescaped and invalid UTF-8 replaced; pretty is indented by 2.
std::string dump(const Value& value, Style style);

// A JSON number; throws EncodeError for NaN or infinity, which JSON cannot carry.
Value number(double value);
Value uuid(const Uuid& id);
Value base64(const Bytes& bytes);
Value date(Date date);
// An object of texts keyed by name.
Value stringMap(const std::map<std::string, std::string>& values);

// Sets key only when the value is present: optional fields are left out, never written as null.
void putOptional(Value& object, const char* key, const std::optional<std::string>& value);
void putOptional(Value& object, const char* key, const std::optional<double>& value);
void putOptional(Value& object, const char* key, const std::optional<std::int64_t>& value);
void putOptional(Value& object, const char* key, const std::optional<bool>& value);
void putOptional(Value& object, const char* key, const std::optional<Uuid>& value);
template <class T, class Encode>
void putOptional(Value& object, const char* key, const std::optional<T>& value, Encode&& encode) {
    if (value) object[key] = encode(*value);
}

template <class List, class Encode>
Value array(const List& items, Encode&& encode) {
    Value out = Value::array();
    for (const auto& item : items) out.push_back(encode(item));
    return out;
}

}  // namespace tarvi::json
