#include "platform/json/Json.h"

#include <cmath>

namespace tarvi::json {

Value parse(std::string_view text) {
    try {
        return Value::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        throw DecodeError("", "not valid JSON (at byte " + std::to_string(error.byte) + ")");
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
