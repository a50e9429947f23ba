/*
 * Writes its replies and cached prices in the form the application's own code reads, so that
 * commands run unchanged against the loopback server.
 */
#include "app/Support/OpenRouterStandIn.h"

#include "core/AI/Pricing.h"
#include "platform/json/Json.h"

namespace tarvi {

// `server` is declared before `address_`, so it exists by the time its address goes into the
// environment; keep that order.
OpenRouterStandIn::OpenRouterStandIn(std::vector<LoopbackServer::Reply> replies)
    : server(std::move(replies)), address_("TARVI_OPENROUTER_URL", server.address()) {}

LoopbackServer::Reply OpenRouterStandIn::completion(const std::string& text, double cost) {
    const json::Value body{{"choices", json::Value::array({{{"message", {{"content", text}}}}})},
                           {"usage", {{"cost", cost}}}};
    return {200, json::dump(body, json::Style::compact)};
}

void OpenRouterStandIn::price(Defaults& defaults, const std::string& model, Price price) {
    defaults.setJsonText("prices", Pricing::encode({{model, price}}));
    defaults.set("pricesFetched", Date::now().unix());
}

}  // namespace tarvi
