#include "core/MCP/MCPCalls.h"

#include <algorithm>

#include "core/MCP/MCPTool.h"
#include "core/Format/Project.h"
#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"
#include "platform/text/Breaks.h"
#include "platform/text/Unicode.h"

namespace tarvi::MCPCalls {

namespace {

using json::Value;

std::size_t limitOf(const MCPTool::Param& param) { return param.name == "title" ? mostTitleCharacters : mostTextCharacters; }

std::string withThousands(std::size_t number) {
    std::string digits = std::to_string(number);
    for (auto at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
    return digits;
}

// The limit the text passes, as its reader can check it ("1,000 characters", "4,000 bytes"), or
// nothing when the text is within the limit. Besides counting characters, a text may take at most
// four bytes (the most a scalar takes) per character of the limit, and a character may carry at
// most Unicode's stream-safe number of combining marks: otherwise one "character" of megabytes
// would pass, and laying it out or searching with it would take the editor minutes.
// `counted`: whether the limit is on characters too, or only on that shape of them.
std::optional<std::string> limitPassed(std::string_view text, std::size_t most, bool counted) {
    // Characters of many scalars (joined emoji, flags, conjuncts) reach it well below `most` of them.
    if (text.size() > 4 * most) return withThousands(4 * most) + " bytes";
    std::size_t characters = 0;
    const bool within = Breaks::everyCharacter(text, [&](const Unicode::Span& character) {
        ++characters;
        return !(counted && characters > most) && !Breaks::overlong(text.substr(character.begin, character.size()));
    });
    if (within) return std::nullopt;
    return withThousands(most) + " characters";
}

// `counted`: as for limitPassed. `entries`: the entries of the call's lists met so far, at any depth.
void refuseLongIn(const std::vector<MCPTool::Param>& params, const Value& object, bool counted, std::size_t& entries) {
    const auto refuseLong = [counted](const MCPTool::Param& param, const Value& text) {
        if (const auto passed = limitPassed(text.get_ref<const std::string&>(), limitOf(param), counted))
            throw Problem(param.name + " is too long (at most " + *passed + ").");
    };
    for (const auto& param : params) {
        const auto found = object.find(param.name);
        if (found == object.end()) continue;
        if (found->is_string()) refuseLong(param, *found);
        if (!found->is_array()) continue;
        if (found->size() > mostEntries(param.name))
            throw Problem(param.name + " has too many entries (at most " + withThousands(mostEntries(param.name)) + ").");
        entries += found->size();
        if (entries > mostEntriesInAll)
            throw Problem("The call has too many entries (at most " + withThousands(mostEntriesInAll) +
                          " in all its lists together).");
        for (const auto& each : *found) {
            if (each.is_string()) refuseLong(param, each);
            if (each.is_object() && param.items) refuseLongIn(*param.items, each, counted, entries);
        }
    }
}

// What a project holds of each size that is bounded.
struct Sizes {
    std::size_t ideas = 0;
    std::size_t cuts = 0;
    std::size_t textBytes = 0;
};

std::size_t bytesOf(const std::optional<std::string>& text) { return text ? text->size() : 0; }

// Counts records and text lengths, never characters: it runs on every change.
Sizes sizesOf(const Project& project) {
    Sizes sizes;
    for (const auto& video : project.videos) {
        sizes.cuts += video.cuts.size();
        sizes.textBytes += video.title.size();
    }
    if (project.ideas) {
        sizes.ideas = project.ideas->size();
        for (const auto& idea : *project.ideas) {
            sizes.cuts += idea.cuts.size();
            sizes.textBytes += idea.title.size() + idea.hook.size() + idea.why.size() + bytesOf(idea.format) +
                               bytesOf(idea.instruction);
        }
    }
    for (const auto& clip : project.clips)
        if (const auto& summary = clip.summary)
            sizes.textBytes += summary->title.size() + summary->summary.size() + bytesOf(summary->energy) +
                               bytesOf(summary->kind) + bytesOf(summary->unsure);
    return sizes;
}

// Bytes of the texts of every line and note.
std::size_t transcriptBytes(const Project& project) {
    std::size_t bytes = 0;
    for (const auto& [source, transcript] : project.transcripts) {
        for (const auto& line : transcript->lines) bytes += line.text.size();
        for (const auto& note : transcript->notes) bytes += note.text.size();
    }
    return bytes;
}

// Whether both hold the same transcript values, compared by identity: a change that leaves what
// is said alone costs no walk over its lines.
bool sameTranscripts(const Project& a, const Project& b) {
    return std::ranges::equal(a.transcripts, b.transcripts,
                              [](const auto& x, const auto& y) { return x.first == y.first && x.second.shares(y.second); });
}

}  // namespace

std::size_t mostEntries(std::string_view list) { return list == "ideas" ? mostIdeas : mostListEntries; }

void refuseLongTexts(std::string_view tool, const Value& arguments) {
    const MCPTool* known = MCPTool::named(tool);
    // The library's tools keep their texts outside the project, and are not shown by it.
    if (known == nullptr || known->kind == MCPTool::Kind::library || !arguments.is_object()) return;
    // Reads store nothing: their texts are not counted, but their characters must be real ones.
    std::size_t entries = 0;
    refuseLongIn(known->params, arguments, known->kind != MCPTool::Kind::read, entries);
}

void refuseGrowthPastBounds(const Project& before, const Project& after) {
    const Sizes was = sizesOf(before);
    const Sizes will = sizesOf(after);
    const auto refuse = [](const std::string& bound) {
        throw Problem("That would take the project past " + bound +
                      ", the most with which Tarvi stays quick; nothing was changed.");
    };
    if (will.ideas > mostIdeasKept && will.ideas > was.ideas) refuse(withThousands(mostIdeasKept) + " ideas");
    if (will.cuts > mostCutsKept && will.cuts > was.cuts)
        refuse(withThousands(mostCutsKept) + " cuts in its videos and ideas together");
    if (will.textBytes > mostTextBytesKept && will.textBytes > was.textBytes)
        refuse(withThousands(mostTextBytesKept) + " bytes of text in its ideas, clip descriptions and video titles");
    if (sameTranscripts(before, after)) return;
    const std::size_t transcriptWas = transcriptBytes(before);
    const std::size_t transcriptWillBe = transcriptBytes(after);
    if (transcriptWillBe > mostTranscriptBytesKept && transcriptWillBe > transcriptWas)
        refuse(withThousands(mostTranscriptBytesKept) + " bytes of transcript text");
}

}  // namespace tarvi::MCPCalls
