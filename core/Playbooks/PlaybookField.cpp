/*
 * Reads typed values out of parsed playbook JSON and writes numbers back in the form people use.
 * Each PlaybookField pairs a pointer to a value with the path that led there, and each step down
 * makes a new field with a longer path. That is how an error thrown deep in a record can name its
 * place. Nulls are tested before types throughout, because decode words the two faults
 * differently.
 */
#include "core/Playbooks/PlaybookField.h"

#include <cmath>

#include "platform/json/Json.h"

namespace tarvi {

// The base takes its copy of the description before the member moves it away; bases are built
// first, so the order holds.
PlaybookReadError::PlaybookReadError(Kind kind, std::string path, std::string description)
    : json::DecodeError(path, description), kind_(kind), description_(std::move(description)) {}

// Keeps the value's address, not a copy, so it must not be given a temporary.
PlaybookField::PlaybookField(const nlohmann::json& value, std::string path) : value_(&value), path_(std::move(path)) {}

void PlaybookField::fail(PlaybookReadError::Kind kind, const std::string& description) const {
    throw PlaybookReadError(kind, path_, description);
}

void PlaybookField::expectNotNull() const {
    if (value_->is_null()) fail(PlaybookReadError::Kind::null, "a value is needed");
}

std::optional<PlaybookField> PlaybookField::optional(std::string_view key) const {
    expectNotNull();
    if (!value_->is_object()) fail(PlaybookReadError::Kind::mismatch, "expected an object");
    const auto found = value_->find(key);
    // An explicit null counts as absent here, whereas operator[] throws for it.
    if (found == value_->end() || found->is_null()) return std::nullopt;
    return PlaybookField(*found, json::memberPath(path_, key));
}

PlaybookField PlaybookField::operator[](std::string_view key) const {
    expectNotNull();
    if (!value_->is_object()) fail(PlaybookReadError::Kind::mismatch, "expected an object");
    const auto found = value_->find(key);
    // Thrown directly and not through fail, which would give the path of the object instead of the
    // missing key.
    if (found == value_->end())
        throw PlaybookReadError(PlaybookReadError::Kind::missing, json::memberPath(path_, key), "this is needed");
    PlaybookField member(*found, json::memberPath(path_, key));
    // Asked of the member, so that the error for a null carries the member's path.
    member.expectNotNull();
    return member;
}

std::string PlaybookField::text() const {
    expectNotNull();
    if (!value_->is_string()) fail(PlaybookReadError::Kind::mismatch, "expected a text");
    return value_->get<std::string>();
}

double PlaybookField::number() const {
    expectNotNull();
    // Whole numbers pass too: 3 reads as 3.0.
    if (!value_->is_number()) fail(PlaybookReadError::Kind::mismatch, "expected a number");
    return value_->get<double>();
}

std::int64_t PlaybookField::integer() const {
    expectNotNull();
    // Unsigned comes first because is_number_integer is true for unsigned values as well.
    // 9223372036854775808, one above the largest signed value, matches here, is not returned, and
    // ends at the failure below.
    if (value_->is_number_unsigned()) {
        if (value_->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX)) return value_->get<std::int64_t>();
    } else if (value_->is_number_integer()) {
        return value_->get<std::int64_t>();
    } else if (value_->is_number_float()) {
        // 3.0 is a whole number; 3.5 is not, nor is anything outside the 64-bit range.
        const double d = value_->get<double>();
        // The lower bound is included and the upper one is not: -2^63 fits in 64 bits, 2^63 does
        // not, and casting a double outside the range is undefined.
        if (std::isfinite(d) && std::trunc(d) == d && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)
            return static_cast<std::int64_t>(d);
    }
    fail(PlaybookReadError::Kind::mismatch, "expected a whole number");
}

bool PlaybookField::boolean() const {
    expectNotNull();
    if (!value_->is_boolean()) fail(PlaybookReadError::Kind::mismatch, "expected true or false");
    return value_->get<bool>();
}

std::vector<PlaybookField> PlaybookField::elements() const {
    expectNotNull();
    if (!value_->is_array()) fail(PlaybookReadError::Kind::mismatch, "expected a list");
    std::vector<PlaybookField> out;
    out.reserve(value_->size());
    std::size_t index = 0;
    // The index goes into each path, so a fault in the third element is reported at [2].
    for (const auto& item : *value_) out.emplace_back(item, json::elementPath(path_, index++));
    return out;
}

std::vector<std::pair<std::string, PlaybookField>> PlaybookField::members() const {
    expectNotNull();
    if (!value_->is_object()) fail(PlaybookReadError::Kind::mismatch, "expected an object");
    std::vector<std::pair<std::string, PlaybookField>> out;
    for (const auto& item : value_->items())
        out.emplace_back(item.key(), PlaybookField(item.value(), json::memberPath(path_, item.key())));
    return out;
}

std::vector<std::string> PlaybookField::texts() const {
    std::vector<std::string> out;
    // A value that is no list throws from elements, and an element that is no text throws with its
    // own index.
    for (const auto& element : elements()) out.push_back(element.text());
    return out;
}

nlohmann::json playbookNumber(double value) {
    // Called first even if its result is not used, since this is what throws for a number that is
    // not finite.
    auto out = json::number(value);
    // 110.0 becomes 110 and 2.5 stays as it is. The limit lies just under 2^53, up to which a
    // double holds every whole number exactly; larger values keep the form json::number gave them.
    if (std::trunc(value) == value && std::fabs(value) < 9.0e15) return static_cast<std::int64_t>(value);
    return out;
}

void putNumber(nlohmann::json& object, const char* key, const std::optional<double>& value) {
    // An absent value leaves the key out and does not write a null.
    if (value) object[key] = playbookNumber(*value);
}

}  // namespace tarvi
