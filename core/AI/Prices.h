#pragma once

#include <optional>
#include <stop_token>
#include <string>

#include "core/AI/Price.h"
#include "platform/system/Defaults.h"

// The price table cached in the user defaults ("prices", with the fetch time "pricesFetched" in
// seconds since 1970), fetched again from OpenRouter when it is more than a day old or lacks the
// model about to be used. Nothing here reports an error: an unreadable cache has no prices and a
// failed fetch leaves the cache as it was.
namespace tarvi::Prices {

// The cached price of a model id.
std::optional<Price> price(const std::string& model, const Defaults& defaults = Defaults::shared());

// Brings the cache up to date for the model: fetches the table (from the address of the
// settings) when the cache is older than a day or has no price for it, and stores a non-empty
// table whole. Blocks for the fetch.
void refresh(const std::string& model, Defaults& defaults = Defaults::shared(), std::stop_token stop = {});

}  // namespace tarvi::Prices
