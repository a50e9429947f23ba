/*
 * Runs an exchange in which a model sees a digest of many clips and asks for the lines of those it
 * needs. The constructor settles the scope and writes the first request; next() then either adds
 * the reply and the lines it asked for to ask.messages, or ends with the answer. Both given and
 * rounds grow with each reading turn. cuts() depends on given too, so its result reflects what has
 * been shown up to the call.
 */
#include "core/AI/Reading.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "core/AI/Brief.h"
#include "core/AI/Reply.h"

namespace tarvi {

namespace {

constexpr std::int64_t rejected = -1;

bool holds(const std::vector<Clip>& clips, const Uuid& id) {
    return std::any_of(clips.begin(), clips.end(), [&](const Clip& clip) { return clip.id == id; });
}

// The tags the reply asks to read, trimmed and lower-cased; none unless "read" is a list of texts.
std::set<std::string> wanted(const json::Value& object) {
    std::set<std::string> tags;
    const json::Value* read = Reply::member(object, "read");
    if (read == nullptr || !read->is_array()) return tags;
    for (const auto& tag : *read) {
        // One element that is no text voids the whole request, and next() then takes the reply for
        // the answer.
        if (!tag.is_string()) return {};
        tags.insert(Said::folded(tag.get_ref<const std::string&>()));
    }
    return tags;
}

}  // namespace

const std::string& Reading::asking() {
    static const std::string text =
        "You can only cut from clips whose lines you have read. To read more before answering, reply with JSON "
        "only:\n"
        "{\"read\": [\"C05\", \"C07\"]}"
        "\nYou will then get their lines. Ask only for what you need; you can ask " +
        std::to_string(most) + " times.";
    return text;
}

Reading::Reading(Ask::Model model, const std::string& system, const std::string& opening, std::vector<Clip> scope,
                 const std::vector<Clip>& given, Project project, Said said, int maxTokens, int thinking)
    : project(std::move(project)), said(std::move(said)) {
    // In this body the plain names are the parameters: project and said have already been moved
    // from, and given is the caller's unfiltered list, so the members are reached through this->.
    std::erase_if(scope, [&](const Clip& clip) {
        return clip.rating == rejected && std::find(given.begin(), given.end(), clip) == given.end();
    });
    this->scope = std::move(scope);
    for (const auto& clip : given)
        if (holds(this->scope, clip.id)) this->given.push_back(clip);

    std::string user = opening;
    const std::string notes = Brief::notes(this->scope, this->project);
    if (!notes.empty()) user += "\n\nThe owner's notes on the footage:\n" + notes;
    user += "\n\nEvery clip, a line each:\n" + Brief::digest(this->scope, this->project, this->said) + "\n\n";
    if (this->given.empty())
        user += "You have not been given any clip's lines yet. Work out from the lines above which clips matter, and "
                "ask to read those.";
    else
        user += "The lines you can read now:\n\n" + Brief::lines(this->given, this->project, this->said);
    ask = Ask(model, system + "\n\n" + asking(), std::move(user), maxTokens, thinking);
}

Reading::Next Reading::next(std::string_view reply) {
    json::Value object = Reply::object(reply).value_or(json::Value::object());
    const auto tags = wanted(object);
    std::vector<Clip> asked;
    for (const auto& clip : scope)
        if (tags.contains(Said::folded(clip.tag())) && !holds(given, clip.id)) asked.push_back(clip);
    // Asking only for clips already shown or out of scope counts as an answer, so a model that
    // repeats itself cannot keep the loop going.
    if (asked.empty() || rounds >= most) return Answered{std::move(object)};

    ++rounds;
    given.insert(given.end(), asked.begin(), asked.end());
    // The reply goes in before the lines, so that the model sees its own request ahead of what it
    // was given.
    ask.messages.push_back({Ask::Message::Role::assistant, std::string(reply)});
    std::string lines = Brief::lines(asked, project, said);
    // With most at 3, the third reading turn takes rounds from 2 to 3 and adds this sentence; a
    // further request is taken as the answer.
    if (rounds == most) lines += "\n\nThat is all you can read. Answer now with what you have.";
    ask.messages.push_back({Ask::Message::Role::user, std::move(lines)});
    return Read{std::move(asked)};
}

std::vector<Cut> Reading::cuts(const json::Value& ranges) const {
    std::set<Uuid> read;
    for (const auto& clip : given) read.insert(clip.id);
    return said.cuts(ranges, &read);
}

// A new Reading ends after at most four sends, since every Read raises rounds and next() answers
// once rounds has reached most.
json::Value Reading::conclude(const std::function<std::string(const Ask&)>& send) {
    while (true) {
        auto next = this->next(send(ask));
        if (auto* answered = std::get_if<Answered>(&next)) return std::move(answered->object);
    }
}

}  // namespace tarvi
