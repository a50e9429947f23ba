#pragma once

#include <stop_token>
#include <string>
#include <string_view>

#include "core/AI/Ask.h"
#include "core/AI/OpenRouterAddress.h"
#include "core/AI/Price.h"

namespace tarvi {

// The client of OpenRouter's HTTP API, holding one key. Each call makes exactly one request, with
// no retry and no streaming, and logs nothing (logging a run is the caller's business). Calls
// block; a stop request ends the request in flight, which then throws Cancelled. The key goes
// only into the Authorization header, never into an error text. Thread-safe: no shared state.
class OpenRouter {
public:
    struct Answer {
        // The reply exactly as the model wrote it, never empty.
        std::string text;
        // US dollars; 0 when the reply does not say.
        double cost = 0;

        bool operator==(const Answer&) const = default;
    };

    // Every OpenRouter key starts with it.
    static constexpr std::string_view keyPrefix = "sk-or-";

    // `address` is where the API lives, without a trailing "/".
    explicit OpenRouter(std::string key, std::string address = openRouterAddress());

    const std::string& key() const { return key_; }

    // One chat completion with the model id `model`. Throws Problem for a missing key (before any
    // request) and for every answer without a reply; transport failures as NetworkError or
    // Cancelled; a body that is not JSON as json::DecodeError.
    Answer send(const Ask& ask, const std::string& model, std::stop_token stop = {}) const;

    // Tests the key and answers one sentence for the user. Never throws (a stop request gives
    // the unreachable sentence).
    std::string check(std::stop_token stop = {}) const;

    // The price of every model OpenRouter lists. Throws only transport failures.
    static PriceTable prices(std::stop_token stop = {}, const std::string& address = openRouterAddress());

private:
    std::string key_;
    std::string address_;
};

}  // namespace tarvi
