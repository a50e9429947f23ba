#pragma once

// The answer is held as a JSON value.
#include <nlohmann/json.hpp>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/AI/Ask.h"
#include "core/AI/Said.h"
#include "core/Format/Project.h"

namespace tarvi {

// A short conversation with a language model over more transcript than one request should carry:
// the first request shows a digest of every clip in scope and the lines of a few; the model may
// ask to read the lines of more clips, up to `most` times, before it must answer. The value sends
// nothing itself; its driver sends `ask` and feeds each reply to next(). A plain value owned by
// its driver, never changed from two threads at once.
struct Reading {
    // How many times the model may ask to read more.
    static constexpr int most = 3;

    // The outcome of one reply: the clips whose lines were just added (send `ask` again), or the
    // final answer.
    struct Read {
        std::vector<Clip> clips;
    };
    struct Answered {
        json::Value object;
    };
    using Next = std::variant<Read, Answered>;

    // The request to send next.
    Ask ask;
    // The clips whose lines the model has been shown, in the order they were shown.
    std::vector<Clip> given;
    // The clips the model may ask for.
    std::vector<Clip> scope;
    Project project;
    Said said;
    // How many times lines were sent at the model's request.
    int rounds = 0;

    // The paragraph that tells the model how to ask for more, appended to every system text.
    static const std::string& asking();

    // The first request: the opening, the owner's notes, a digest of every clip in scope and the
    // lines of the given clips. Rejected clips leave the scope unless given; given clips outside
    // the scope are not shown.
    Reading(Ask::Model model, const std::string& system, const std::string& opening, std::vector<Clip> scope,
            const std::vector<Clip>& given, Project project, Said said, int maxTokens, int thinking);

    // Reads the model's reply: sends the lines of the unread scope clips it asks for, or ends the
    // conversation with the reply's object (empty when it holds none).
    Next next(std::string_view reply);

    // The cuts of the answer's tag ranges, limited to the clips whose lines the model has read.
    std::vector<Cut> cuts(const json::Value& ranges) const;

    // Sends `ask` through `send` and reads every reply until the model answers; gives the answer.
    // Whatever `send` throws (a failed or stopped request) passes through unchanged.
    json::Value conclude(const std::function<std::string(const Ask&)>& send);
};

}  // namespace tarvi
