#pragma once

#include <string>
#include <vector>

#include "core/AI/Price.h"
#include "platform/system/Defaults.h"
#include "support/LoopbackServer.h"
#include "support/ScopedEnvironment.h"

namespace tarvi {

// OpenRouter on a loopback server for the editor's AI commands: a key in the environment and the
// service's address pointed at the server, which answers with the replies given, in order.
class OpenRouterStandIn {
public:
    explicit OpenRouterStandIn(std::vector<LoopbackServer::Reply> replies);

    // A chat completion whose message is the text, at that cost.
    static LoopbackServer::Reply completion(const std::string& text, double cost = 0.01);
    // Caches the model's price in the defaults as fetched just now, so that no model list is asked
    // for.
    static void price(Defaults& defaults, const std::string& model, Price price);

    LoopbackServer server;

private:
    ScopedEnvironment key_{"OPENROUTER_API_KEY", "test-key"};
    ScopedEnvironment address_;
};

}  // namespace tarvi
