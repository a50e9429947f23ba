#pragma once

#include <string>
#include <vector>

#include "core/Format/RawValue.h"

namespace tarvi {

// One chat request to a hosted language model. Which model serves it is chosen by kind; the
// caller turns the kind into a model id from the settings.
struct Ask {
    // The configured model that serves the request: the light one or the judgement one.
    enum class Model { cheap, strong };

    struct Message {
        enum class Role { system, user, assistant };

        Role role = Role::user;
        std::string content;

        bool operator==(const Message&) const = default;
    };

    Model model = Model::cheap;
    // In conversation order.
    std::vector<Message> messages;
    // The most tokens the reply may have.
    int maxTokens = 0;
    // The reasoning-token budget.
    int thinking = 0;

    Ask() = default;
    // Two messages: the system text, then the user text. Longer conversations append assistant
    // and user messages to `messages`.
    Ask(Model model, std::string system, std::string user, int maxTokens, int thinking);

    // The content of every message in order, joined by "\n", without role names: what the
    // activity log stores as the request and what the cost estimate measures.
    std::string text() const;

    bool operator==(const Ask&) const = default;
};

template <>
struct RawValues<Ask::Message::Role> {
    static constexpr std::array table{std::pair{Ask::Message::Role::system, std::string_view("system")},
                                      std::pair{Ask::Message::Role::user, std::string_view("user")},
                                      std::pair{Ask::Message::Role::assistant, std::string_view("assistant")}};
};

}  // namespace tarvi
