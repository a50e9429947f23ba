/*
 * Turns the text or JSON of a number field into a literal, a parameter or a sum, and later
 * resolves it against a placement's values. Reading a field only tests a sum's form: it is
 * evaluated once leniently, the result is dropped and the text is kept. Resolving parses that text
 * again, strictly, with the real values. Both passes go through one recursive-descent parser,
 * where sums call products and products call factors, and its numerals and parameter values are
 * read by the same strict number reader.
 */
#include "core/Playbooks/PlaybookNum.h"

#include <locale.h>
#include <stdlib.h>

#include <cctype>
#include <vector>

#include "core/Playbooks/Characters.h"
#include "core/Playbooks/PlaybookField.h"
#include "platform/json/Json.h"

namespace tarvi {

namespace playbook {

namespace {

// The C locale, made once: the process's own locale may use a decimal comma.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

// Sums nested deeper than this are refused rather than risking the stack on hostile input.
constexpr int deepestNesting = 200;

// A recursive-descent reader over the characters of a sum with white space removed.
class SumParser {
public:
    SumParser(std::vector<Character> characters, const PlaybookValues& values, bool strict)
        : characters_(std::move(characters)), values_(values), strict_(strict) {}

    // Everything must be used up: "2)" yields 2 but leaves the bracket, so it gives nothing.
    std::optional<double> run() {
        auto result = sum(0);
        if (!result || position_ != characters_.size()) return std::nullopt;
        return result;
    }

private:
    // The one-byte test keeps a sign that carries a combining mark from passing as an operator.
    bool at(char32_t c) const { return position_ < characters_.size() && characters_[position_].text.size() == 1 && characters_[position_].base == c; }

    std::optional<double> sum(int depth) {
        auto total = product(depth);
        // Looping rather than recursing groups from the left, so 5-2-1 is 2, and long chains add
        // no depth.
        while (total && (at(U'+') || at(U'-'))) {
            const bool plus = at(U'+');
            ++position_;
            const auto next = product(depth);
            if (!next) return std::nullopt;
            total = plus ? *total + *next : *total - *next;
        }
        return total;
    }

    std::optional<double> product(int depth) {
        auto total = factor(depth);
        while (total && (at(U'*') || at(U'/'))) {
            const bool times = at(U'*');
            ++position_;
            const auto next = factor(depth);
            if (!next) return std::nullopt;
            // A zero divisor leaves the total as it was: 6/0 gives 6, not infinity or a failure.
            if (times)
                total = *total * *next;
            else
                total = *next == 0 ? *total : *total / *next;
        }
        return total;
    }

    std::optional<double> factor(int depth) {
        // Only brackets and minus signs deepen the nesting. Running out of characters, as in "1+"
        // or an empty text, also ends here.
        if (depth > deepestNesting || position_ >= characters_.size()) return std::nullopt;
        if (at(U'(')) {
            ++position_;
            const auto inner = sum(depth + 1);
            if (!inner || !at(U')')) return std::nullopt;
            ++position_;
            return inner;
        }
        // The minus binds to a single factor, so "2*-3" and "2--3" both read, giving -6 and 5.
        if (at(U'-')) {
            ++position_;
            const auto inner = factor(depth + 1);
            if (!inner) return std::nullopt;
            return -*inner;
        }
        if (at(U'$')) {
            ++position_;
            const std::string name = run([](const Character& c) { return c.isNameCharacter(); });
            if (name.empty()) return std::nullopt;
            const auto found = values_.find(name);
            const auto number = found == values_.end() ? std::nullopt : readNumber(found->second);
            // A parameter's value must be a plain number such as "-0.5"; a sum inside a value is
            // not evaluated.
            if (number) return number;
            if (strict_) return std::nullopt;
            return 1.0;
        }
        // The run may take too much, as in "1.2.3"; readNumber then refuses it whole. An exponent
        // is not taken, so "2e5" fails in a sum.
        const std::string numeral = run([](const Character& c) { return c.isNumber() || (c.text == "."); });
        if (numeral.empty()) return std::nullopt;
        return readNumber(numeral);
    }

    // The longest run of characters that pass, from the current position.
    template <class Test>
    std::string run(Test&& test) {
        std::string out;
        while (position_ < characters_.size() && test(characters_[position_])) out += characters_[position_++].text;
        return out;
    }

    std::vector<Character> characters_;
    // Held by reference, so the map must outlive the parser; evaluate uses the parser within one
    // expression.
    const PlaybookValues& values_;
    bool strict_;
    std::size_t position_ = 0;
};

}  // namespace

std::optional<double> readNumber(std::string_view text) {
    // strtod would skip leading white space, so it is refused beforehand.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    const std::string copy(text);  // strtod needs a terminated text
    char* end = nullptr;
    const double number = strtod_l(copy.c_str(), &end, cLocale());
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return number;
}

std::optional<double> evaluate(std::string_view text, const PlaybookValues& values, bool strict) {
    std::vector<Character> kept;
    // White space goes before parsing, even between digits: "1 2" reads as 12.
    for (auto& character : characters(text))
        if (!character.isWhitespace()) kept.push_back(std::move(character));
    return SumParser(std::move(kept), values, strict).run();
}

}  // namespace playbook

namespace {

std::string_view trimSpacesAndTabs(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<PlaybookNum> PlaybookNum::fromText(std::string_view text) {
    const auto trimmed = trimSpacesAndTabs(text);
    if (!trimmed.empty() && trimmed.front() == '$') {
        const auto name = trimmed.substr(1);
        bool plain = true;
        for (const auto& character : playbook::characters(name)) plain = plain && character.isNameCharacter();
        if (plain) return param(std::string(name));
    }
    // With no values given, each parameter counts as 1, so "(1-$split)/2" passes with a result of
    // 0 that nobody uses.
    if (!playbook::evaluate(trimmed, {}, false)) return std::nullopt;
    return sum(std::string(trimmed));
}

PlaybookNum PlaybookNum::fromJson(const PlaybookField& field) {
    if (field.raw().is_number()) return number(field.number());
    auto read = fromText(field.text());
    // The dereference below relies on fail not returning.
    if (!read) field.fail(PlaybookReadError::Kind::mismatch, "a number, a $parameter, or a sum of them like 1-$split");
    return *read;
}

nlohmann::json PlaybookNum::toJson() const {
    if (kind_ == Kind::value) return playbookNumber(literal_);
    return jsonText();
}

std::string PlaybookNum::jsonText() const { return kind_ == Kind::param ? "$" + text_ : text_; }

std::optional<double> PlaybookNum::value(const PlaybookValues& values) const {
    switch (kind_) {
        case Kind::value:
            return literal_;
        case Kind::param: {
            const auto found = values.find(text_);
            if (found == values.end()) return std::nullopt;
            return playbook::readNumber(found->second);
        }
        case Kind::sum:
            // With split as "0.3", "(1-$split)/2" gives 0.35; without split it gives nothing.
            return playbook::evaluate(text_, values, true);
    }
    return std::nullopt;
}

}  // namespace tarvi
