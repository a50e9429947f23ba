/*
 * Carries out the tools that change clip descriptions, transcript lines, ideas, cuts and titles.
 * The functions read their arguments leniently, pass over entries they cannot use and throw
 * Problem when nothing usable is left, before the project is written to. fixLines writes line by
 * line as it goes and throws only if no line was written. Apart from line fixes and renames, what
 * they store is given the assistant's run. The returned step is the name under which the owner can
 * undo the call.
 */
#include <algorithm>

#include "core/AI/Kits/DescribeClips.h"
#include "core/AI/Kits/Ideas.h"
#include "core/AI/Reply.h"
#include "core/Format/ProjectSummary.h"
#include "core/MCP/MCPCalls.h"
#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"

namespace tarvi::MCPCalls {

namespace {

using json::Value;

// The assistant's own run, recorded on what a tool changes.
Run assistantRun() { return Run{Date::now(), Run::By::mcp, std::nullopt}; }

std::string commaJoined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

// Finds by id the project's own copy of a video that the caller holds only as const, so that it
// can be written to.
Video& stored(const Video& video, Project& project) {
    const auto found = std::ranges::find_if(project.videos, [&](const Video& each) { return each.id == video.id; });
    if (found == project.videos.end()) throw Problem(video.tag() + " is gone.");
    return *found;
}

}  // namespace

Result describeClips(const Value& arguments, Project& project, const Said& said) {
    const Value* entries = Reply::member(arguments, "clips");
    // clips() takes one list of tags, so the tags are gathered out of the entries first. An entry
    // without a clip adds a null, which keeps one item per entry.
    Value names = Value::array();
    for (const auto& entry : objectsIn(entries)) {
        const Value* clip = Reply::member(entry, "clip");
        names.push_back(clip == nullptr ? Value() : *clip);
    }
    const std::vector<Clip> named = clips(&names, project);
    const DescribeClips::Summaries summaries = DescribeClips::summaries(entries, named, said);
    // Must come before apply, so that a call without any usable description leaves the project as
    // it was.
    if (summaries.empty()) throw Problem("Nothing could be read: each entry needs a clip and a title.");
    DescribeClips::apply(summaries, project, assistantRun());
    std::vector<std::string> described;
    // Walks the named clips rather than the summaries, so the answer follows the order of the call
    // and skips clips that got no summary.
    for (const auto& clip : named)
        if (summaries.contains(clip.id)) described.push_back(clip.tag());
    return {"Described " + commaJoined(described) + ".", described.size() == 1 ? "Describe Clip" : "Describe Clips",
            std::nullopt};
}

Result fixLines(const Value* lines, Project& project, const Said& said) {
    std::vector<std::string> fixed;
    for (const auto& entry : objectsIn(lines)) {
        // The tag leads to a piece of the tagged transcript, but the words are stored in the
        // project. The piece's source therefore picks the transcript and its id picks the line in
        // it.
        const Said::Piece* piece = said.piece(Reply::member(entry, "line"));
        const std::optional<std::string> words = Ideas::text(Reply::member(entry, "text"));
        // Notes have tags as well but are not transcript lines, so they cannot be fixed here.
        if (piece == nullptr || piece->note || !words) continue;
        const auto transcript = project.transcripts.find(piece->source);
        if (transcript == project.transcripts.end()) continue;
        auto& stored = transcript->second.edit().lines;
        const auto line = std::ranges::find_if(stored, [&](const Line& each) { return each.id == piece->id; });
        if (line == stored.end()) continue;
        // Only the words change; the line's other fields stay as they are. If a call names a line
        // twice, the later text stands.
        line->text = *words;
        fixed.push_back(piece->tag);
    }
    if (fixed.empty()) throw Problem("No line could be fixed: each needs the tag of a line that is there and its words.");
    return {"Fixed " + commaJoined(fixed) + ".", fixed.size() == 1 ? "Fix Line" : "Fix Lines", std::nullopt};
}

Result proposeIdeas(const Value& arguments, Project& project, const Said& said) {
    std::vector<Idea> ideas;
    for (const auto& entry : objectsIn(Reply::member(arguments, "ideas"))) {
        const Value* cutItems = Reply::member(entry, "cuts");
        std::vector<Cut> cuts = cutItems == nullptr ? std::vector<Cut>() : said.cuts(*cutItems);
        std::optional<std::string> title = Ideas::text(Reply::member(entry, "title"));
        // An idea needs a title and at least one usable cut. Hook and why fall back to an empty
        // text, and a missing format stays absent.
        if (cuts.empty() || !title) continue;
        ideas.push_back(Idea{.title = std::move(*title),
                             .hook = Ideas::text(Reply::member(entry, "hook")).value_or(""),
                             .why = Ideas::text(Reply::member(entry, "why")).value_or(""),
                             .format = Ideas::text(Reply::member(entry, "format")),
                             .cuts = std::move(cuts),
                             .run = assistantRun()});
    }
    if (ideas.empty())
        throw Problem("No idea had a cut that holds up: every cut needs a from and a to, lines that are there, in one clip.");
    // The titles are collected before the ideas are moved into the project, because the moved-from
    // texts can no longer be relied on.
    std::vector<std::string> titles;
    for (const auto& idea : ideas) titles.push_back("“" + idea.title + "”");
    const bool one = ideas.size() == 1;
    // The project's list of ideas is optional, so the first proposal has to create it. New ideas
    // go after those already there.
    if (!project.ideas) project.ideas.emplace();
    project.ideas->insert(project.ideas->end(), std::make_move_iterator(ideas.begin()),
                          std::make_move_iterator(ideas.end()));
    return {"The owner sees " + std::string(one ? "it" : "them") + " in Project ▸ Ideas: " + commaJoined(titles) + ".",
            one ? "Propose Idea" : "Propose Ideas", std::nullopt};
}

Result makeVideo(const Value& arguments, Project& project, const Said& said) {
    const Value* cutItems = Reply::member(arguments, "cuts");
    std::vector<Cut> cuts = cutItems == nullptr ? std::vector<Cut>() : said.cuts(*cutItems);
    if (cuts.empty()) throw Problem("No cut holds up: each needs a from and a to, lines that are there, in one clip.");
    const Value* aspectValue = Reply::member(arguments, "aspect");
    // An aspect that is missing, not a text or not a known value is no error: the video becomes
    // vertical.
    const auto aspect = aspectValue != nullptr && aspectValue->is_string()
                            ? fromRawValue<Video::Aspect>(aspectValue->get_ref<const std::string&>())
                            : std::nullopt;
    std::string title = Ideas::text(Reply::member(arguments, "title")).value_or("Untitled Video");
    // Counted now, because the cuts are moved away in the next statement.
    const std::size_t count = cuts.size();
    const Video made = Ideas::makeVideo(project, title, aspect.value_or(Video::Aspect::vertical), std::move(cuts),
                                        KitId::cutToInstruction, assistantRun());
    return {"Made " + made.tag() + " “" + title + "”, " + ProjectSummary::clock(made.length()) + ", " +
                std::to_string(count) + " cuts.",
            "Make Video", made.id};
}

Result setCuts(const Value& arguments, Project& project, const Said& said) {
    const Video& found = video(Reply::member(arguments, "video"), project);
    const Value* cutItems = Reply::member(arguments, "cuts");
    // The cuts are worked out against the video's present ones while those are still in place.
    // Nothing is written until at least one cut is known to hold.
    const std::vector<Cut> fresh =
        said.keepingTrims(cutItems == nullptr ? std::vector<Cut>() : said.cuts(*cutItems), found.cuts);
    if (fresh.empty()) throw Problem("No cut holds up, so " + found.tag() + " is left as it was.");
    Video& changed = stored(found, project);
    // keepingGenerators reads the old cuts, so it has to run before they are overwritten; the
    // right-hand side is evaluated in full before the assignment.
    changed.cuts = said.keepingGenerators(fresh, changed.cuts);
    changed.ran(KitId::reviseCuts, assistantRun());
    // The count and length are read from the stored video after the change, so they describe what
    // was really kept.
    return {changed.tag() + " now has " + std::to_string(changed.cuts.size()) + " cuts, " +
                ProjectSummary::clock(changed.length()) + ".",
            "Revise Cuts", changed.id};
}

Result renameVideo(const Value& arguments, Project& project) {
    const Video& found = video(Reply::member(arguments, "video"), project);
    const std::optional<std::string> title = Ideas::text(Reply::member(arguments, "title"));
    if (!title) throw Problem("Say the new title.");
    Video& changed = stored(found, project);
    // Only the title is set. Unlike setCuts, a rename records no run on the video.
    changed.title = *title;
    return {changed.tag() + " is “" + *title + "”.", "Rename Video", changed.id};
}

}  // namespace tarvi::MCPCalls
