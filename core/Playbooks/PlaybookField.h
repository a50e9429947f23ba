#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonReader.h"

namespace tarvi {

// Why a playbook's JSON did not read as the record. The kinds matter: decoding words a missing
// key, a null value and a value of the wrong type differently for the person who wrote the text.
class PlaybookReadError : public json::DecodeError {
public:
    enum class Kind { missing, null, mismatch };
    PlaybookReadError(Kind kind, std::string path, std::string description);
    Kind kind() const { return kind_; }
    const std::string& description() const { return description_; }

private:
    Kind kind_;
    std::string description_;
};

// A view on one value of a playbook's parsed JSON and its coding path, as the playbook records
// read it: a required key must be present and not null, an optional key missing or null is
// absent, keys that are not fields are passed over. Must not outlive the parsed document.
class PlaybookField {
public:
    explicit PlaybookField(const nlohmann::json& value, std::string path = {});

    const std::string& path() const { return path_; }
    const nlohmann::json& raw() const { return *value_; }

    // The member under key; throws when this is no object, or the key is missing or null.
    PlaybookField operator[](std::string_view key) const;
    // The member under key, or nothing when missing or null; throws when this is no object.
    std::optional<PlaybookField> optional(std::string_view key) const;

    // Each of these throws a mismatch (or, for null, a null error) when the value is another type.
    std::string text() const;
    double number() const;
    std::int64_t integer() const;
    bool boolean() const;
    std::vector<PlaybookField> elements() const;
    std::vector<std::pair<std::string, PlaybookField>> members() const;
    std::vector<std::string> texts() const;

    [[noreturn]] void fail(PlaybookReadError::Kind kind, const std::string& description) const;

private:
    void expectNotNull() const;

    const nlohmann::json* value_;
    std::string path_;
};

// A number as playbook JSON writes it: a whole number without a fraction ("110", not "110.0"),
// as people write them in playbooks. Throws json::EncodeError for a number that is not finite.
nlohmann::json playbookNumber(double value);
void putNumber(nlohmann::json& object, const char* key, const std::optional<double>& value);

}  // namespace tarvi
