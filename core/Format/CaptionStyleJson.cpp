/*
 * Converts a caption style to and from JSON by walking captionStyleFields, so both directions
 * share the same keys and order.
 */
#include "core/Format/CaptionStyleJson.h"

#include <type_traits>

#include "platform/json/Json.h"

namespace tarvi {

namespace {

template <class T>
std::optional<T> decodeOptional(const json::Reader& reader, std::string_view key) {
    // The field's type picks the reader call at compile time. The last branch takes whatever is
    // left as a boolean, so a new field type needs its own branch.
    if constexpr (std::is_same_v<T, std::string>) return reader.optionalString(key);
    else if constexpr (std::is_same_v<T, double>) return reader.optionalNumber(key);
    else if constexpr (std::is_same_v<T, std::int64_t>) return reader.optionalInteger(key);
    else return reader.optionalBoolean(key);
}

}  // namespace

json::Value encode(const CaptionStyle& style) {
    json::Value out = json::Value::object();
    // data() passes no length; this works because the keys are views of whole string literals,
    // which end in a null.
    std::apply([&](const auto&... field) { (json::putOptional(out, field.first.data(), style.*field.second), ...); },
               captionStyleFields);
    return out;
}

CaptionStyle decodeCaptionStyle(const json::Reader& reader) {
    CaptionStyle style;
    std::apply(
        [&](const auto&... field) {
            ((style.*field.second =
                  decodeOptional<typename std::decay_t<decltype(style.*field.second)>::value_type>(reader, field.first)),
             ...);
        },
        captionStyleFields);
    return style;
}

}  // namespace tarvi
