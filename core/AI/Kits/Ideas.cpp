/*
 * Prepares the conversation that asks the strong model for video ideas, then turns its final JSON
 * into Idea values. The Reading made here carries the system text, the opening and the footage;
 * afterwards it is also what resolves the cut lists of the reply, so ideas needs it again. Storing
 * a video in the project is a separate step that takes cuts already resolved.
 */
#include "core/AI/Kits/Ideas.h"

#include <nlohmann/json.hpp>

#include "core/AI/Kits/KitTexts.h"
#include "core/AI/Reply.h"
#include "platform/text/Unicode.h"

namespace tarvi::Ideas {

// The keys spelled out in this text are the ones ideas looks up in the reply, so a key renamed
// here must be renamed there too.
std::string instructions(Video::Aspect aspect) {
    return std::string("You help someone make videos from their footage: a stream recording, or clips from a trip or a "
                       "story. ") +
           KitTexts::aspectSentence(aspect) + "\n\n" + KitTexts::transcriptParagraph +
           "\n\nWhen you have read what you need, reply with JSON only:\n"
           "{\"ideas\": [{\n"
           "  \"title\": \"working title, English\",\n"
           "  \"hook\": \"what the first 2 seconds show or say\",\n"
           "  \"format\": \"single moment | montage | setup and payoff | running gag | story\",\n"
           "  \"why\": \"one sentence on why this would work\",\n"
           "  \"cuts\": [{\"from\": \"C06.02\", \"to\": \"C06.05\", \"role\": \"setup | build | payoff | reaction | "
           "button\"}]\n"
           "}]}\n\n"
           "Give 0 to 3 ideas, only ones you would actually post. One clip does not have to mean one video: combine "
           "moments from different clips when they belong together, and leave weak clips unused. Cuts play in the "
           "order listed and need not follow the footage's order. Each cut is a run of consecutive lines (or notes) "
           "inside one clip. The cut list is a rough edit that a person will trim.";
}

Reading reading(const std::vector<Clip>& scope, const std::vector<Clip>& given,
                const std::optional<std::string>& instruction, Video::Aspect aspect, const Project& project,
                const Said& said) {
    // An instruction of white space alone counts as none and gets the general opening. The trimmed
    // copy serves only this test; the opening carries the owner's words untrimmed.
    const bool steered = instruction && !Unicode::trimWhiteSpace(*instruction).empty();
    const std::string opening =
        steered ? "Find videos for this: " + *instruction : "Find the videos worth making in this footage.";
    return Reading(Ask::Model::strong, instructions(aspect), opening, scope, given, project, said, 12000, 5000);
}

std::vector<Idea> ideas(const json::Value& object, const Reading& reading,
                        const std::optional<std::string>& instruction, const Run& run) {
    std::vector<Idea> found;
    const json::Value* entries = Reply::member(object, "ideas");
    if (!Reply::isListOfObjects(entries)) return found;
    for (const auto& entry : *entries) {
        const json::Value* ranges = Reply::member(entry, "cuts");
        // A missing cut list becomes an empty one, so it is dropped by the same test as a list in
        // which no cut could be resolved.
        auto cuts = ranges == nullptr ? std::vector<Cut>{} : reading.cuts(*ranges);
        if (cuts.empty()) continue;
        // A missing, blank or non-string title, hook or why falls back to a default, so a title
        // sent as the number 5 becomes "Untitled". The format has no default and stays unset.
        found.push_back(Idea{.title = text(Reply::member(entry, "title")).value_or("Untitled"),
                             .hook = text(Reply::member(entry, "hook")).value_or(""),
                             .why = text(Reply::member(entry, "why")).value_or(""),
                             .format = text(Reply::member(entry, "format")),
                             .cuts = std::move(cuts),
                             .instruction = instruction,
                             .run = run});
    }
    return found;
}

std::optional<std::string> text(const json::Value* value) {
    // The type is tested first because get_ref throws when the value holds something other than a
    // string.
    if (value == nullptr || !value->is_string()) return std::nullopt;
    const auto& string = value->get_ref<const std::string&>();
    if (Unicode::blank(string)) return std::nullopt;
    return string;
}

Video makeVideo(Project& project, std::string title, Video::Aspect aspect, std::vector<Cut> cuts, KitId kit,
                const Run& run) {
    // This is a local value, so the cuts and the run set on it below do not reach the project by
    // themselves.
    Video video = project.newVideo(std::move(title), aspect);
    video.cuts = std::move(cuts);
    video.ran(kit, run);
    // Writes the completed video over the project's entry with the same id; without this step the
    // project would lack the cuts and the run.
    for (auto& stored : project.videos)
        if (stored.id == video.id) stored = video;
    return video;
}

}  // namespace tarvi::Ideas
