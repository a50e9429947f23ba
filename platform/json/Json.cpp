#include "platform/json/Json.h"

#include <cmath>

namespace tarvi::json {

namespace {

// Arrays and objects nested deeper than this are refused before the library sees them: every
// later walk over a value (copying, writing, comparing) recurses once per level.
constexpr std::size_t deepestNesting = 512;

// Walks the text from `from`, skipping strings, and hands each other byte with the nesting depth
// before it to visit(at, byte, depth), until visit returns true. Gives where it stopped, or the
// end of the text. The text need not be valid JSON.
template <class Visit>
std::size_t walk(std::string_view text, std::size_t from, Visit&& visit) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t at = from; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            if (c == '\\') ++at;
            else if (c == '"') inString = false;
            continue;
        }
        if (visit(at, c, depth)) return at;
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') ++depth;
        else if ((c == ']' || c == '}') && depth > 0) --depth;
    }
    return text.size();
}

// The byte at which the text opens its array or object beyond the deepest nesting, if it does.
std::optional<std::size_t> tooDeepAt(std::string_view text) {
    const auto at = walk(text, 0, [](std::size_t, char c, std::size_t depth) {
        return (c == '[' || c == '{') && depth >= deepestNesting;
    });
    return at < text.size() ? std::optional(at) : std::nullopt;
}

std::size_t skipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
    return at;
}

// Where the member value starting at `from` ends: the "," or "}" that follows it outside any
// string, array or object.
std::size_t valueEnd(std::string_view text, std::size_t from) {
    return walk(text, from, [](std::size_t, char c, std::size_t depth) { return depth == 0 && (c == ',' || c == '}'); });
}

// Where the string starting at `from` (its opening quote) ends, one past its closing quote.
std::size_t stringEnd(std::string_view text, std::size_t from) {
    // Every byte visited after the opening quote lies past the string.
    return walk(text, from, [from](std::size_t at, char, std::size_t) { return at > from; });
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

Value readableMembers(std::string_view text) {
    if (auto whole = parseIfValid(text)) return whole->is_object() ? std::move(*whole) : Value::object();
    Value members = Value::object();
    std::size_t at = skipSpace(text, 0);
    if (at >= text.size() || text[at] != '{') return members;
    for (++at;;) {
        at = skipSpace(text, at);
        if (at >= text.size() || text[at] != '"') break;
        const std::size_t keyEnd = stringEnd(text, at);
        const auto key = parseIfValid(text.substr(at, keyEnd - at));
        at = skipSpace(text, keyEnd);
        if (at >= text.size() || text[at] != ':') break;
        const std::size_t end = valueEnd(text, at + 1);
        if (auto value = parseIfValid(text.substr(at + 1, end - at - 1)); value && key && key->is_string())
            members[key->get<std::string>()] = std::move(*value);
        if (end >= text.size() || text[end] == '}') break;
        at = end + 1;
    }
    return members;
}

std::optional<std::pair<std::size_t, std::size_t>> memberSpan(std::string_view text, std::string_view key) {
    std::size_t at = skipSpace(text, 0);
    if (at >= text.size() || text[at] != '{') return std::nullopt;
    for (++at;;) {
        at = skipSpace(text, at);
        if (at >= text.size() || text[at] != '"') return std::nullopt;
        const std::size_t keyEnd = stringEnd(text, at);
        const auto name = parseIfValid(text.substr(at, keyEnd - at));
        at = skipSpace(text, keyEnd);
        if (at >= text.size() || text[at] != ':') return std::nullopt;
        const std::size_t start = skipSpace(text, at + 1);
        std::size_t end = valueEnd(text, start);
        if (name && name->is_string() && name->get_ref<const std::string&>() == key) {
            while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\n' ||
                                   text[end - 1] == '\r'))
                --end;
            return std::pair(start, end - start);
        }
        if (end >= text.size() || text[end] == '}') return std::nullopt;
        at = end + 1;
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
