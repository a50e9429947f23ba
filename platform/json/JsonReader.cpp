/*
 * Decodes parsed JSON into typed values, throwing a DecodeError that names where a mismatch lies.
 * A Reader holds a pointer into the document and the path that led there; stepping to a member or
 * element makes a new Reader with a longer path, so a conversion failing deep down reports its
 * full location. Member lookups go through optional(key), which treats null as missing, and the
 * conversions report through fail(), which never returns.
 */
#include "platform/json/JsonReader.h"

#include <cmath>
#include <limits>

#include "platform/json/Json.h"

namespace tarvi::json {

// The base class is built first, so `path` is still intact for the message and is moved only
// afterwards. An empty path adds no prefix.
DecodeError::DecodeError(std::string path, const std::string& problem)
    : UserError(path.empty() ? problem : path + ": " + problem), path_(std::move(path)) {}

std::string DecodeError::debugDescription() const {
    return std::string("DecodeError(path: \"") + path_ + "\", message: \"" + what() + "\")";
}

std::string memberPath(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string elementPath(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

Reader::Reader(const nlohmann::json& value, std::string path) : value_(&value), path_(std::move(path)) {}

bool Reader::isNull() const { return value_->is_null(); }
bool Reader::isObject() const { return value_->is_object(); }
bool Reader::isArray() const { return value_->is_array(); }
bool Reader::isString() const { return value_->is_string(); }
bool Reader::isNumber() const { return value_->is_number(); }
bool Reader::isBoolean() const { return value_->is_boolean(); }

void Reader::fail(const std::string& problem) const { throw DecodeError(path_, problem); }

std::optional<Reader> Reader::optional(std::string_view key) const {
    if (!value_->is_object()) fail("expected an object");
    const auto found = value_->find(key);
    if (found == value_->end() || found->is_null()) return std::nullopt;
    return Reader(*found, memberPath(path_, key));
}

Reader Reader::operator[](std::string_view key) const {
    auto member = optional(key);
    // The error names the member's own path: key "start" under "clips[3]" reports
    // "clips[3].start".
    if (!member) throw DecodeError(memberPath(path_, key), "a required value is missing");
    return *member;
}

std::vector<std::string> Reader::keys() const {
    if (!value_->is_object()) fail("expected an object");
    std::vector<std::string> out;
    out.reserve(value_->size());
    for (const auto& item : value_->items()) out.push_back(item.key());
    return out;
}

std::vector<Reader> Reader::elements() const {
    if (!value_->is_array()) fail("expected a list");
    std::vector<Reader> out;
    out.reserve(value_->size());
    std::size_t index = 0;
    // Indices count from 0, so the third element of "clips" has the path "clips[2]".
    for (const auto& item : *value_) out.emplace_back(item, elementPath(path_, index++));
    return out;
}

std::string Reader::string() const {
    if (!value_->is_string()) fail("expected a text");
    return value_->get_ref<const std::string&>();
}

double Reader::number() const {
    if (!value_->is_number()) fail("expected a number");
    return value_->get<double>();
}

std::int64_t Reader::integer() const {
    if (value_->is_number_integer()) {
        // The library counts unsigned numbers as integers too; one above 2^63 - 1 would not
        // survive the signed conversion below.
        if (value_->is_number_unsigned() &&
            value_->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            fail("expected a whole number that fits");
        return value_->get<std::int64_t>();
    }
    if (value_->is_number_float()) {
        // 3.0 is a whole number; 3.5 is not, nor is anything outside the 64-bit range.
        const double d = value_->get<double>();
        // 2^63 itself is a double but no int64, so the upper bound is exclusive, while -2^63 fits
        // and is included. The range is checked before the cast because casting a double outside
        // it is undefined.
        if (std::isfinite(d) && std::trunc(d) == d && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)
            return static_cast<std::int64_t>(d);
    }
    fail("expected a whole number");
}

std::int64_t Reader::counter() const {
    constexpr std::int64_t largest = std::int64_t{1} << 53;
    const auto value = integer();
    // integer() has already refused fractions, so 3.0 gives 3, while -1 and 2^53 + 1 fail here.
    if (value < 0 || value > largest) fail("expected a count from 0 to " + std::to_string(largest));
    return value;
}

bool Reader::boolean() const {
    if (!value_->is_boolean()) fail("expected true or false");
    return value_->get<bool>();
}

Uuid Reader::uuid() const {
    auto id = Uuid::parse(string());
    // fail() does not return, so the optional is dereferenced only when it holds an identifier.
    if (!id) fail("expected an identifier");
    return *id;
}

Bytes Reader::base64() const {
    auto bytes = Base64::decode(string());
    if (!bytes) fail("expected base64 data");
    return *bytes;
}

Date Reader::date() const { return Date{number()}; }

// Absence gives nothing, but a member of the wrong type still throws, with the member's path; the
// shortcuts below do the same.
std::optional<std::string> Reader::optionalString(std::string_view key) const {
    auto member = optional(key);
    return member ? std::optional(member->string()) : std::nullopt;
}
std::optional<double> Reader::optionalNumber(std::string_view key) const {
    auto member = optional(key);
    return member ? std::optional(member->number()) : std::nullopt;
}
std::optional<std::int64_t> Reader::optionalInteger(std::string_view key) const {
    auto member = optional(key);
    return member ? std::optional(member->integer()) : std::nullopt;
}
std::optional<bool> Reader::optionalBoolean(std::string_view key) const {
    auto member = optional(key);
    return member ? std::optional(member->boolean()) : std::nullopt;
}
std::optional<Uuid> Reader::optionalUuid(std::string_view key) const {
    auto member = optional(key);
    return member ? std::optional(member->uuid()) : std::nullopt;
}
std::optional<Bytes> Reader::optionalBase64(std::string_view key) const {
    auto member = optional(key);
    return member ? std::optional(member->base64()) : std::nullopt;
}

// map() looks each value up with operator[], so a null value is an error here, not a skipped
// entry.
std::map<std::string, std::string> Reader::stringMap() const {
    return map([](const Reader& r) { return r.string(); });
}

}  // namespace tarvi::json
