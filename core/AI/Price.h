#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tarvi {

// What one model costs, in US dollars per token.
struct Price {
    double input = 0;   // per prompt token
    double output = 0;  // per completion token

    // The expected cost of one request that reads `text` and replies with `tokens` tokens; the
    // text counts as 0.7 token per UTF-8 byte.
    double estimate(std::string_view text, int tokens) const;

    bool operator==(const Price&) const = default;
};

// Prices keyed by OpenRouter model id.
using PriceTable = std::map<std::string, Price>;

}  // namespace tarvi
