#pragma once

#include <chrono>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/UserError.h"

namespace tarvi {

// The request never got a complete answer: no connection, a time-out, a broken transfer.
class NetworkError : public UserError {
public:
    using UserError::UserError;
    std::string debugDescription() const override { return std::string("NetworkError(message: \"") + what() + "\")"; }
};

// One HTTP exchange. The key, when there is one, goes out as "Authorization: Bearer <key>" and
// is never written anywhere else (no log, no error message).
struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string key;
    // For the whole exchange, connecting included.
    std::chrono::milliseconds timeout{std::chrono::seconds(60)};

    // A JSON body sent with "Content-Type: application/json".
    static HttpRequest postJson(std::string url, std::string json, std::string key, std::chrono::milliseconds timeout);
    static HttpRequest get(std::string url, std::string key, std::chrono::milliseconds timeout);
};

// Whatever the server answered, any status.
struct HttpResponse {
    long status = 0;
    std::string body;
};

namespace HttpClient {

// Sends the request and waits for the whole reply; a stop request ends the exchange at once
// with Cancelled. Redirects are followed (http and https only); loopback addresses are never
// sent through a proxy. Throws NetworkError for transport failures. Thread-safe: each call has
// its own connection.
HttpResponse send(const HttpRequest& request, std::stop_token stop);

}  // namespace HttpClient

}  // namespace tarvi
