/*
 * Prepares the conversation in which the model cuts or revises one video, and turns its final
 * object into an Answer. reading and revising both return a Reading that carries the system text,
 * the opening message and the clips. That same Reading goes to answer later, since it resolves the
 * line ranges the model names into cuts. A revision passes the earlier video as well, so that its
 * cuts can be merged with the new ones.
 */
#include "core/AI/Kits/CutToInstruction.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "core/AI/Brief.h"
#include "core/AI/Kits/Ideas.h"
#include "core/AI/Kits/KitTexts.h"
#include "core/AI/Reply.h"
#include "platform/text/NumberText.h"

namespace tarvi::CutToInstruction {

namespace {

// Shared by reading and revising, so new videos and revisions run under the same limits.
constexpr int maxTokens = 10000;
constexpr int thinking = 4000;

// The project's clips, in project order, that hold the first piece of some cut of the video.
std::vector<Clip> clipsOf(const Video& video, const Project& project, const Said& said) {
    // Cuts for which Said finds no first and last piece add no clip. Walking the project's clips
    // afterwards sets the order and lists a clip once, however many cuts use it.
    std::set<Uuid> used;
    for (const auto& cut : video.cuts)
        if (const auto ends = said.ends(cut)) used.insert(ends->first.clip);
    std::vector<Clip> clips;
    for (const auto& clip : project.clips)
        if (used.contains(clip.id)) clips.push_back(clip);
    return clips;
}

}  // namespace

// The two tasks differ in their first sentences and share the rest. The keys in the JSON example
// are a contract with answer, which reads "title", "cuts" and "note"; change them together.
std::string instructions(Video::Aspect aspect, bool revising) {
    const char* task = revising ? "You revise one video cut from someone's footage, following their instruction. You "
                                  "are shown its cuts as they are now. Change only what the instruction asks for and "
                                  "return the whole cut list, with the cuts you leave alone exactly as they were."
                                : "You cut one video from someone's footage, following their instruction.";
    return std::string(task) + " " + KitTexts::aspectSentence(aspect) + "\n\n" + KitTexts::transcriptParagraph +
           "\n\nChoose the cuts that tell the moment well: enough lead-in to make sense, the moment itself, and a "
           "beat of reaction. Cuts play in the order listed. Each cut is a run of consecutive lines (or notes) inside "
           "one clip. A person will trim it after you. When you have read what you need, reply with JSON only:\n"
           "{\"title\": \"working title, English\", \"cuts\": [{\"from\": \"C03.07\", \"to\": \"C03.11\", \"role\": "
           "\"setup | build | payoff | reaction | button\"}], \"note\": \"one sentence: what you picked, or why you "
           "could not find it\"}\n\n"
           "If nothing in the footage matches what was asked for, return no cuts and say so in the note.";
}

// `scope` and `given` are both vectors of clips, so swapping them would compile: the first is what
// may be cut from, the second what is shown at once.
Reading reading(const std::string& instruction, const std::vector<Clip>& scope, const std::vector<Clip>& given,
                Video::Aspect aspect, const Project& project, const Said& said) {
    return Reading(Ask::Model::strong, instructions(aspect, false), "Instruction: " + instruction, scope, given,
                   project, said, maxTokens, thinking);
}

Reading revising(const Video& video, const std::string& instruction, const std::vector<Clip>& scope,
                 const Project& project, const Said& said) {
    const auto clips = clipsOf(video, project, said);
    // Lists the present cuts with their line tags, because the model has to return the whole list,
    // unchanged cuts included, by those tags.
    const std::string opening = "Instruction: " + instruction + "\n\nThe video now, “" + video.title + "”, " +
                                NumberText::fixed(video.length(), 1) + " s:\n" + Brief::cuts(video, said);
    // Adds the video's own clips that the scope lacks, compared by id. The cuts left alone name
    // lines of these clips, so the conversation has to cover them too.
    std::vector<Clip> widened = scope;
    for (const auto& clip : clips)
        if (std::none_of(scope.begin(), scope.end(), [&](const Clip& c) { return c.id == clip.id; }))
            widened.push_back(clip);
    return Reading(Ask::Model::strong, instructions(video.aspect, true), opening, std::move(widened), clips, project,
                   said, maxTokens, thinking);
}

// A missing "cuts" key counts as an empty list, and a missing title or note gets a fallback, so an
// incomplete object still gives an Answer.
Answer answer(const json::Value& object, const Reading& reading, const Video* revised) {
    const json::Value* ranges = Reply::member(object, "cuts");
    std::vector<Cut> cuts = ranges == nullptr ? std::vector<Cut>{} : reading.cuts(*ranges);
    // Taken before the merge below, so it tells whether the model's own ranges gave any cuts.
    const bool found = !cuts.empty();
    // The model names whole lines, which would lose the owner's trims, so they are restored from
    // the earlier cuts first and the generator cuts are kept after that. When nothing was found
    // the list stays empty, even for a revision, and the earlier cuts are not merged in.
    if (revised != nullptr && found)
        cuts = reading.said.keepingGenerators(reading.said.keepingTrims(cuts, revised->cuts), revised->cuts);

    std::string title = Ideas::text(Reply::member(object, "title"))
                            .value_or(revised != nullptr ? revised->title : std::string("Untitled Video"));
    // With no note from the model, an answer without cuts gets the fixed sentence and an answer
    // with cuts gets an empty note.
    std::string note =
        Ideas::text(Reply::member(object, "note")).value_or(found ? "" : "Nothing in the footage matched that.");
    return Answer{.title = std::move(title), .cuts = std::move(cuts), .note = std::move(note)};
}

}  // namespace tarvi::CutToInstruction
