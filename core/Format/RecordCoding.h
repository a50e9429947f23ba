#pragma once

// Helpers shared by the record coding files (.cpp only: this brings in the whole JSON library).

#include <string>
#include <vector>

#include "core/Format/RawValue.h"
#include "platform/json/Json.h"

namespace tarvi {

// A list of records, each written by its own encode overload.
template <class T>
json::Value encodeList(const std::vector<T>& items) {
    return json::array(items, [](const T& item) { return encode(item); });
}

// A case stored as its text: the text must match one case exactly, or decoding fails.
template <class E>
E decodeRawValue(const json::Reader& reader) {
    const auto text = reader.string();
    if (const auto value = fromRawValue<E>(text)) return *value;
    reader.fail("unknown value \"" + text + "\"");
}

}  // namespace tarvi
