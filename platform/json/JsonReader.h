#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/system/Bytes.h"
#include "platform/system/Date.h"
#include "platform/system/UserError.h"
#include "platform/system/Uuid.h"

namespace tarvi::json {

using Value = nlohmann::json;

// A value could not be decoded. The message names where it happened: "clips[3].start: …".
class DecodeError : public UserError {
public:
    DecodeError(std::string path, const std::string& problem);
    const std::string& path() const { return path_; }
    std::string debugDescription() const override;

private:
    std::string path_;
};

// The strict reader shared by every stored record: a required key must be present, not null and
// of the right type; an optional key that is missing or null is absent; Int takes only whole
// numbers; unknown keys are ignored. A Reader is a cheap view on a value and its path; it must
// not outlive the parsed document.
class Reader {
public:
    explicit Reader(const nlohmann::json& value, std::string path = {});

    const std::string& path() const { return path_; }
    const nlohmann::json& raw() const { return *value_; }

    bool isNull() const;
    bool isObject() const;
    bool isArray() const;
    bool isString() const;
    bool isNumber() const;
    bool isBoolean() const;

    // The member under key; fails when this is no object or the key is missing or null.
    Reader operator[](std::string_view key) const;
    // The member under key, or nothing when it is missing or null; fails when this is no object.
    std::optional<Reader> optional(std::string_view key) const;
    // The keys of an object, in sorted order.
    std::vector<std::string> keys() const;
    // The elements of an array; fails for any other value.
    std::vector<Reader> elements() const;

    std::string string() const;
    double number() const;
    std::int64_t integer() const;
    // A whole number from 0 to 2^53, the range of a stored counter: counting on from it cannot
    // overflow, and every JSON reader holds it exactly.
    std::int64_t counter() const;
    bool boolean() const;
    Uuid uuid() const;
    Bytes base64() const;
    Date date() const;

    // Typed shortcuts for optional members.
    std::optional<std::string> optionalString(std::string_view key) const;
    std::optional<double> optionalNumber(std::string_view key) const;
    std::optional<std::int64_t> optionalInteger(std::string_view key) const;
    std::optional<bool> optionalBoolean(std::string_view key) const;
    std::optional<Uuid> optionalUuid(std::string_view key) const;
    std::optional<Bytes> optionalBase64(std::string_view key) const;
    // The member under key decoded by decodeOne(Reader), or nothing when it is missing or null.
    template <class F>
    auto optional(std::string_view key, F&& decodeOne) const {
        using T = std::decay_t<std::invoke_result_t<F&, const Reader&>>;
        auto member = optional(key);
        return member ? std::optional<T>(decodeOne(*member)) : std::nullopt;
    }

    // Each element decoded by decodeOne(Reader).
    template <class F>
    auto list(F&& decodeOne) const {
        using T = std::decay_t<std::invoke_result_t<F&, const Reader&>>;
        std::vector<T> out;
        const auto items = elements();
        out.reserve(items.size());
        for (const auto& item : items) out.push_back(decodeOne(item));
        return out;
    }
    // An object of values decoded by decodeOne(Reader), keyed by member name.
    template <class F>
    auto map(F&& decodeOne) const {
        using T = std::decay_t<std::invoke_result_t<F&, const Reader&>>;
        std::map<std::string, T> out;
        for (const auto& key : keys()) out.emplace(key, decodeOne((*this)[key]));
        return out;
    }
    std::map<std::string, std::string> stringMap() const;

    [[noreturn]] void fail(const std::string& problem) const;

private:
    const nlohmann::json* value_;
    std::string path_;
};

// A path for a member or an element below a path: "a" + "b" → "a.b", "a" + 3 → "a[3]".
std::string memberPath(const std::string& path, std::string_view key);
std::string elementPath(const std::string& path, std::size_t index);

}  // namespace tarvi::json
