#pragma once

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tarvi {

class PlaybookField;

// The parameter values of one placement: parameter name → value text.
using PlaybookValues = std::map<std::string, std::string>;

// A number field of a playbook: a literal number, a "$name" parameter or a sum text such as
// "(1-$split)/2". Parameter values are texts; they are read as numbers only when the field is
// resolved, so a value that does not read gives no number rather than an error.
class PlaybookNum {
public:
    enum class Kind { value, param, sum };

    static PlaybookNum number(double value) { return PlaybookNum(Kind::value, value, {}); }
    // A parameter, named without its "$".
    static PlaybookNum param(std::string name) { return PlaybookNum(Kind::param, 0, std::move(name)); }
    // An arithmetic text, kept as written.
    static PlaybookNum sum(std::string text) { return PlaybookNum(Kind::sum, 0, std::move(text)); }

    // Reads the JSON-side text of a field: "$name" becomes a parameter, a well-formed sum a sum;
    // nothing for any other text. Spaces and tabs around the text are dropped.
    static std::optional<PlaybookNum> fromText(std::string_view text);

    // A JSON number, or a text that fromText accepts; anything else fails with the field's place.
    static PlaybookNum fromJson(const PlaybookField& field);
    nlohmann::json toJson() const;

    Kind kind() const { return kind_; }
    // The literal of a value field.
    double literal() const { return literal_; }
    // The parameter name of a param field, or the text of a sum.
    const std::string& text() const { return text_; }
    // The text written in JSON for a param or sum field ("$name" or the sum).
    std::string jsonText() const;

    // The number against a placement's values; nothing when a parameter is missing or unreadable.
    std::optional<double> value(const PlaybookValues& values) const;

    bool operator==(const PlaybookNum&) const = default;

private:
    PlaybookNum(Kind kind, double literal, std::string text) : kind_(kind), literal_(literal), text_(std::move(text)) {}

    Kind kind_;
    double literal_;
    std::string text_;
};

namespace playbook {

// The number a whole text spells in the C locale's decimal form (sign, fraction, exponent,
// hexadecimal, infinity and not-a-number forms included); nothing for an empty text, a text that
// begins with white space or anything left after the number.
std::optional<double> readNumber(std::string_view text);

// Evaluates a sum text: numerals, "$name" parameters, + - * /, unary minus and brackets, white
// space ignored. Division by zero divides by one. A "$name" without a readable value fails the
// whole sum when strict, and counts as 1 otherwise (used to test a text's form alone).
std::optional<double> evaluate(std::string_view text, const PlaybookValues& values, bool strict);

}  // namespace playbook

}  // namespace tarvi
