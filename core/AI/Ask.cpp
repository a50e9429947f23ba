/*
 * Builds the usual two-message request and flattens a conversation of any length into one string.
 */
#include "core/AI/Ask.h"

namespace tarvi {

Ask::Ask(Model model, std::string system, std::string user, int maxTokens, int thinking)
    : model(model),
      messages{{Message::Role::system, std::move(system)}, {Message::Role::user, std::move(user)}},
      maxTokens(maxTokens),
      thinking(thinking) {}

std::string Ask::text() const {
    std::string joined;
    for (const Message& message : messages) {
        // Comparing addresses rather than contents keeps the break before a later message that
        // equals the first.
        if (&message != &messages.front()) joined += '\n';
        joined += message.content;
    }
    return joined;
}

}  // namespace tarvi
