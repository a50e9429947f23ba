#include "platform/json/Json.h"

#include <cmath>

namespace tarvi::json {

namespace {

// Arrays and objects nested deeper than this are refused before the library sees them: every
// later walk over a value (copying, writing, comparing) recurses once per level.
constexpr std::size_t deepestNesting = 512;

// The byte at which the text opens its array or object beyond the deepest nesting, if it does.
// Brackets inside strings do not count; the text need not be valid JSON.
std::optional<std::size_t> tooDeepAt(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            if (c == '\\') ++at;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepestNesting) return at;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace

Value parse(std::string_view text) {
    if (const auto at = tooDeepAt(text))
        throw DecodeError("", "nested more than " + std::to_string(deepestNesting) + " levels deep (at byte " +
                                  std::to_string(*at + 1) + ")");
    try {
        return Value::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        throw DecodeError("", "not valid JSON (at byte " + std::to_string(error.byte) + ")");
    } catch (const nlohmann::json::exception&) {
        // A number beyond the range of a double, mostly: parsed, but not representable.
        throw DecodeError("", "holds a number too large to read");
    }
}

std::optional<Value> parseIfValid(std::string_view text) {
    try {
        return parse(text);
    } catch (const DecodeError&) {
        return std::nullopt;
    }
}

Value parse(const Bytes& bytes) {
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string dump(const Value& value, Style style) {
    const int indent = style == Style::pretty ? 2 : -1;
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

Value number(double value) {
    if (!std::isfinite(value)) throw EncodeError("A number that is not finite cannot be written.");
    return value;
}

Value uuid(const Uuid& id) { return id.text(); }

Value base64(const Bytes& bytes) { return Base64::encode(bytes); }

Value date(Date date) { return number(date.seconds); }

Value stringMap(const std::map<std::string, std::string>& values) { return Value(values); }

void putOptional(Value& object, const char* key, const std::optional<std::string>& value) {
    if (value) object[key] = *value;
}
void putOptional(Value& object, const char* key, const std::optional<double>& value) {
    if (value) object[key] = number(*value);
}
void putOptional(Value& object, const char* key, const std::optional<std::int64_t>& value) {
    if (value) object[key] = *value;
}
void putOptional(Value& object, const char* key, const std::optional<bool>& value) {
    if (value) object[key] = *value;
}
void putOptional(Value& object, const char* key, const std::optional<Uuid>& value) {
    if (value) object[key] = value->text();
}

}  // namespace tarvi::json
