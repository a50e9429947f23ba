/*
 * Answers price lookups from a table decoded anew out of the user defaults on each call, and
 * renews that table over the network in a separate step.
 */
#include "core/AI/Prices.h"

#include "core/AI/OpenRouter.h"
#include "core/AI/Pricing.h"
#include "platform/system/Date.h"
#include "platform/system/UserError.h"

namespace tarvi::Prices {

namespace {
constexpr double cacheLifetime = 86400;  // seconds
}  // namespace

std::optional<Price> price(const std::string& model, const Defaults& defaults) {
    const auto stored = defaults.jsonText("prices");
    if (!stored) return std::nullopt;
    const auto table = Pricing::decode(*stored);
    if (!table) return std::nullopt;
    const auto found = table->find(model);
    return found == table->end() ? std::nullopt : std::optional(found->second);
}

void refresh(const std::string& model, Defaults& defaults, std::stop_token stop) {
    // A missing fetch time counts as 0, the start of 1970, so a cache without one is older than a
    // day.
    const double fetched = defaults.number("pricesFetched").value_or(0);
    if (Date::now().unix() - fetched <= cacheLifetime && price(model, defaults)) return;
    PriceTable table;
    try {
        table = OpenRouter::prices(stop, openRouterAddress(defaults));
    } catch (const UserError&) {
        return;  // offline or stopped: the old cache serves
    }
    if (table.empty()) return;
    try {
        // The table goes in before its time: if writing the time fails, the old time stays and the
        // next run still finds the cache out of date.
        defaults.setJsonText("prices", Pricing::encode(table));
        defaults.set("pricesFetched", Date::now().unix());
    } catch (const UserError&) {
        // The defaults cannot be written: the next run fetches again.
    }
}

}  // namespace tarvi::Prices
