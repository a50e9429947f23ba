#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/AI/Price.h"

// Reading OpenRouter's model list into prices, and saying a cost in words.
namespace tarvi::Pricing {

// The prices in the body of "/api/v1/models": every entry with a text "id" and a "pricing" whose
// "prompt" and "completion" are texts holding numbers. Never fails: a body that is not a list of
// model objects gives an empty table.
PriceTable prices(std::string_view modelsBody);

// A cost as a short phrase: "" for none, "under 1¢", "about 38¢", "about $12.50".
std::string about(std::optional<double> cost);

// The price table as the JSON object stored in the user defaults, and back; nothing when the
// text is not such an object.
std::string encode(const PriceTable& table);
std::optional<PriceTable> decode(std::string_view json);

}  // namespace tarvi::Pricing
