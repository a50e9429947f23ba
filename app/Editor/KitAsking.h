#pragma once

#include <optional>
#include <stop_token>
#include <string>

#include <QCoro/QCoroTask>
#include <QString>

#include "core/AI/Activity.h"
#include "core/AI/Ask.h"
#include "core/AI/OpenRouter.h"
#include "platform/system/Defaults.h"

namespace tarvi {

class Editor;

// What the editor's AI kit commands share: the key and model read off the main thread, the price
// sentence of their confirmations, the question itself and one request sent on a worker.
namespace KitAsking {

// The key and the model id that serves a request.
struct Credentials {
    std::optional<std::string> key;
    std::string model;
};

// What one request gave: the answer, or the failure's description.
struct Answered {
    std::optional<OpenRouter::Answer> answer;
    std::string error;
};

// Reads the key and the model of the class; blocks (keyring, user defaults).
Credentials credentials(Ask::Model model, const Defaults& settings);

// The price of a request of that model when the price table, brought up to date first, knows the
// model: its reasoning budget and 1500 tokens of reply, and its text. Blocks for the table.
std::optional<double> estimate(const Ask& ask, const std::string& model, Defaults& settings);

// "About 3¢, from your OpenRouter key, on <model>." ("About 3¢ to start, …" for the opening request
// of a conversation), or "From your OpenRouter key, on <model>." when the price is not known.
QString priceSentence(const std::optional<double>& price, const std::string& model, bool conversation);

// Sends one request; a failure or a stop comes back as its description. Blocks.
Answered send(const OpenRouter& client, const Ask& ask, const std::string& model, std::stop_token stop);

// Ends the activity record of a request with what it gave: "done" with the cost and reply, else
// "stopped" or "failed" with the failure's description.
void end(Activity& record, const Answered& answered, bool stopped);

// Asks the person to agree to the price of a kit's request (a conversation's opening one, which
// says that reading more costs more) under the question, with the "Go" button. The key and model
// when they agreed; nothing when they did not, or when there is no key: the settings then open on
// AI, with a toast saying so and the beep. Never touches an editor that is gone. `settings` must
// outlive the task.
QCoro::Task<std::optional<Credentials>> agree(Editor& editor, Defaults& settings, Ask ask, QString question,
                                              bool conversation);

}  // namespace KitAsking

}  // namespace tarvi
