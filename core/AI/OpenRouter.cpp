/*
 * Talks to OpenRouter over HTTP for three jobs: sending a chat completion, testing a key and
 * fetching model prices. Both JSON answers read here are walked with member, which yields null as
 * soon as a step is missing, so an answer of unexpected shape ends in a fallback and not in a bad
 * access. The two calls that use the key report trouble differently: send throws, while check puts
 * it into a sentence for the user. The price list is handed to Pricing as the raw body.
 */
#include "core/AI/OpenRouter.h"

#include "core/AI/Pricing.h"
#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Cancelled.h"
#include "platform/text/NumberText.h"

namespace tarvi {

namespace {

using namespace std::chrono_literals;

// A long answer with much reasoning can take minutes; the key check and the model list are quick.
constexpr auto sendTimeout = 900s;
constexpr auto checkTimeout = 60s;
constexpr auto pricesTimeout = 60s;

// Where the user copies a key from.
constexpr std::string_view website = "openrouter.ai";

// The thinking budget travels as its own max_tokens inside "reasoning", beside the max_tokens of
// the whole request.
json::Value bodyOf(const Ask& ask, const std::string& model) {
    json::Value messages = json::array(ask.messages, [](const Ask::Message& message) {
        return json::Value{{"role", rawValue(message.role)}, {"content", message.content}};
    });
    return json::Value{{"model", model},
                       {"max_tokens", ask.maxTokens},
                       {"reasoning", {{"max_tokens", ask.thinking}}},
                       {"messages", std::move(messages)}};
}

// The member `key` of `value` when both are objects of the right kind; null otherwise.
const json::Value* member(const json::Value* value, const char* key) {
    // Accepting null lets calls be nested, as in usage and then cost, with one test at the end.
    // The pointer returned points into the value given, which must outlive it.
    if (value == nullptr || !value->is_object()) return nullptr;
    const auto found = value->find(key);
    return found == value->end() ? nullptr : &*found;
}

// Reads choices[0].message.content and ignores further choices. {"choices": [{"message":
// {"content": "Hi"}}]} gives "Hi"; a null content gives nothing.
std::optional<std::string> replyIn(const json::Value& answer) {
    const json::Value* choices = member(&answer, "choices");
    // The empty test must come before front(), which is undefined on an empty array.
    if (choices == nullptr || !choices->is_array() || choices->empty()) return std::nullopt;
    const json::Value* content = member(member(&choices->front(), "message"), "content");
    if (content == nullptr || !content->is_string()) return std::nullopt;
    return content->get<std::string>();
}

std::string dollars(double amount) { return "$" + NumberText::fixed(amount, 2); }

}  // namespace

OpenRouter::OpenRouter(std::string key, std::string address) : key_(std::move(key)), address_(std::move(address)) {}

OpenRouter::Answer OpenRouter::send(const Ask& ask, const std::string& model, std::stop_token stop) const {
    if (key_.empty()) throw Problem("Add your OpenRouter key in Settings ▸ AI to use the AI features.");
    const HttpResponse response = HttpClient::send(
        HttpRequest::postJson(address_ + "/api/v1/chat/completions",
                              json::dump(bodyOf(ask, model), json::Style::compact), key_, sendTimeout),
        stop);

    // The body is parsed before the status is looked at, because a refusal can carry its message
    // in the same JSON.
    json::Value answer = json::parse(response.body);
    // Valid JSON of another kind, such as a list, is treated as an empty object: no reply and no
    // error message are found, and the general sentence is thrown.
    if (!answer.is_object()) answer = json::Value::object();
    const json::Value* cost = member(member(&answer, "usage"), "cost");
    const auto reply = replyIn(answer);
    // An empty reply counts as a failure even with status 200, which upholds the promise that
    // Answer::text is never empty.
    if (response.status == 200 && reply && !reply->empty())
        return Answer{*reply, cost != nullptr && cost->is_number() ? cost->get<double>() : 0.0};

    // Reached with status 200 too, when the body has no usable reply; a message from the service
    // is preferred to the general sentence.
    const json::Value* message = member(member(&answer, "error"), "message");
    throw Problem("OpenRouter did not answer. " +
                  (message != nullptr && message->is_string() ? message->get<std::string>()
                                                              : std::string("The answer could not be read.")));
}

std::string OpenRouter::check(std::stop_token stop) const {
    if (key_.empty()) return "No key is saved.";
    // An unusual prefix does not stop the request. The note is used only in the final sentence, so
    // a key that works is reported without it.
    const std::string note = key_.starts_with(keyPrefix) ? std::string()
                                                          : " It does not start with " + std::string(keyPrefix) +
                                                                ", so it may not be an OpenRouter key.";
    // Declared outside the try block because it is read after it.
    HttpResponse response;
    try {
        response = HttpClient::send(HttpRequest::get(address_ + "/api/v1/key", key_, checkTimeout), stop);
    } catch (const NetworkError&) {
        return "OpenRouter could not be reached.";
    } catch (const Cancelled&) {
        return "OpenRouter could not be reached.";
    }

    // A body that is not JSON becomes a null value here instead of an exception, and the lookup of
    // "data" then finds nothing.
    const json::Value body = json::parseIfValid(response.body).value_or(json::Value());
    const json::Value* data = member(&body, "data");
    if (response.status == 200 && data != nullptr && data->is_object()) {
        const json::Value* usage = member(data, "usage");
        const json::Value* limit = member(data, "limit");
        // A usage of 1.5 and a limit of 10 read "Used $1.50 of $10.00."; a limit that is null or
        // missing reads "of no limit". A missing usage is shown as $0.00.
        return "The key works. Used " + dollars(usage != nullptr && usage->is_number() ? usage->get<double>() : 0) +
               " of " + (limit != nullptr && limit->is_number() ? dollars(limit->get<double>()) : "no limit") + ".";
    }
    return "OpenRouter turned the key away. Copy it again from " + std::string(website) + " and paste it here." +
           note;
}

// Needs no client object: the key is passed as an empty string and the address comes from the
// caller.
PriceTable OpenRouter::prices(std::stop_token stop, const std::string& address) {
    const HttpResponse response = HttpClient::send(HttpRequest::get(address + "/api/v1/models", "", pricesTimeout), stop);
    return Pricing::prices(response.body);
}

}  // namespace tarvi
