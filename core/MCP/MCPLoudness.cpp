/*
 * Answers two calls with plain text: how loud the chosen footage is, and where the owner's
 * bookmarks lie. For loudness, a video's cuts or the named clips become spans of source time,
 * spans that cannot be measured are dropped, and the rest yield loud stretches, quiet stretches
 * and peaks. The peaks of all spans are then ranked together and thinned out. Lookups stay in
 * source time, and a span's offset is added to get the time that is printed.
 */
#include <algorithm>
#include <cmath>

#include "core/Format/ProjectSummary.h"
#include "core/MCP/MCPCalls.h"
#include "core/Picking/Heard.h"
#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"
#include "platform/text/Shortened.h"
#include "platform/text/Unicode.h"

namespace tarvi::MCPCalls {

namespace {

using json::Value;
using picking::Heard;

// Levels per second of footage, so one level covers 0.1 s. It has to agree with the rate at which
// the levels in context.loudness were taken, or the times read from them come out scaled.
constexpr int levelRate = 10;

// A stretch of one source to read, and what to add to its times to print them.
struct Span {
    Uuid source;
    Heard::Span range;
    double offset = 0;
};

struct Candidate {
    std::uint8_t level = 0;
    Uuid source;
    // Kept beside printed because finding the spoken line needs the source time, while spacing and
    // ordering the moments need the printed one.
    double at = 0;  // source time
    double printed = 0;
};

// The line is looked up at the unshifted source time; the offset goes into the clock text alone.
std::string place(const Uuid& source, double at, double offset, const Said& said) {
    std::string out = ProjectSummary::clock(at + offset);
    if (auto where = line(source, at, said)) out += " (" + *where + ")";
    return out;
}

std::string joinedOrNone(const std::vector<std::string>& items, std::string_view separator) {
    if (items.empty()) return "none";
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : std::string(separator)) + item;
    return out;
}

// Sources the project no longer knows all get the same words, so several of them end up as one
// entry in the list of missing files.
std::string fileName(const Project& project, const Uuid& id) {
    const Source* source = project.source(id);
    return source != nullptr ? Files::lastComponent(source->path) : "a missing file";
}

}  // namespace

Result loudness(const Value& arguments, const Project& project, const Said& said, const Context& context) {
    const Value* videoArgument = arguments.is_object() && arguments.contains("video") ? &arguments["video"] : nullptr;
    // A video that is absent, not a string or blank counts as not given, and the clips are read
    // instead. When both are given, the video wins.
    const bool fromVideo = videoArgument != nullptr && videoArgument->is_string() &&
                           !Unicode::trimHorizontalSpace(videoArgument->get_ref<const std::string&>()).empty();
    std::vector<Span> spans;
    if (fromVideo) {
        // Length of the video up to the current cut. If 30 s have passed and a cut starts at
        // source time 12 s, its offset is 30 - 12 = 18, so source time 14 s prints as 32 s.
        double before = 0;
        for (const auto& cut : video(videoArgument, project).cuts) {
            // Playbook-made cuts have no footage to measure.
            if (!cut.generator) spans.push_back({cut.source, {cut.start, cut.end}, before - cut.start});
            // Skipped playbook cuts still take up time on the video; without adding their length,
            // later cuts would print too early.
            before += cut.length();
        }
    } else {
        // clips throws a Problem when the argument holds no tag, so a call that names neither a
        // video nor clips ends here.
        const Value* clipsArgument = arguments.is_object() && arguments.contains("clips") ? &arguments["clips"] : nullptr;
        // Clip spans print source times, as read_clips and list_bookmarks do.
        for (const auto& clip : clips(clipsArgument, project)) spans.push_back({clip.source, {clip.start, clip.end}, 0});
    }

    // A source whose file is missing is never measured, nor one whose file could not be read:
    // its spans are left out and named, not taken for silence.
    std::vector<std::string> missing;
    std::vector<std::string> unreadable;
    // This has to come before the test for finished measuring: a dropped source may have no
    // levels, and waiting for them would keep the call from being answered.
    std::erase_if(spans, [&](const Span& span) {
        const bool isMissing = project.source(span.source) == nullptr || context.missing.contains(span.source);
        if (!isMissing && !context.unreadable.contains(span.source)) return false;
        auto& named = isMissing ? missing : unreadable;
        const auto name = fileName(project, span.source);
        // Several spans may share a source, so a name is listed once.
        if (std::ranges::find(named, name) == named.end()) named.push_back(name);
        return true;
    });
    // Also true when no spans are left. The answer then says "none" throughout and names the files
    // that were left out.
    const bool measured = std::ranges::all_of(spans, [&](const Span& span) { return context.loudness.contains(span.source); });
    if (!measured)
        throw Problem("Tarvi is still measuring how loud the footage is. Ask again in a minute.");

    std::vector<std::string> loud, quiet;
    std::vector<Candidate> candidates;
    for (const auto& span : spans) {
        const Heard heard{context.loudness.at(span.source), levelRate, {}};
        // The usual level is taken over this span alone, so "loud" is relative to the clip or cut
        // itself and not to the whole footage.
        const int usual = heard.usual(span.range);
        for (const auto& stretch : heard.loudStretches(span.range, usual))
            loud.push_back(place(span.source, stretch.lower, span.offset, said) + " to " +
                           ProjectSummary::clock(stretch.upper + span.offset));
        // Quiet stretches come from the project and not from the measured levels. The 2 s minimum
        // is repeated in the answer's wording below; change both together.
        for (const auto& stretch : project.quiet(span.source, {span.range.lower, span.range.upper}, 2.0))
            quiet.push_back(place(span.source, stretch.lower, span.offset, said) + " to " +
                            ProjectSummary::clock(stretch.upper + span.offset));
        for (const auto& [time, level] : heard.peaks(span.range))
            candidates.push_back({level, span.source, time, time + span.offset});
    }

    // Loudest first. The stable sort leaves equal levels in the order in which the spans were
    // read.
    std::ranges::stable_sort(candidates, [](const Candidate& a, const Candidate& b) { return a.level > b.level; });
    // Points into candidates, which must not grow or be reordered from here on.
    std::vector<const Candidate*> taken;
    for (const auto& candidate : candidates) {
        if (taken.size() >= 5) break;
        // Louder moments claim their place first. With peaks of level 90 at 10.0 s, 85 at 11.5 s
        // and 80 at 12.0 s, the second is dropped for being 1.5 s from the first, and the third
        // stays at exactly 2.0 s.
        const bool apart = std::ranges::all_of(
            taken, [&](const Candidate* other) { return std::abs(candidate.printed - other->printed) >= 2.0; });
        if (apart) taken.push_back(&candidate);
    }
    // Back from loudness order to time order for reading.
    std::ranges::stable_sort(taken, [](const Candidate* a, const Candidate* b) { return a->printed < b->printed; });
    // Printed time minus source time gives back the span's offset, which a candidate does not
    // store.
    std::vector<std::string> moments;
    // Place texts only for the moments taken: candidates are ten a second of footage.
    for (const auto* moment : taken) moments.push_back(place(moment->source, moment->at, moment->printed - moment->at, said));

    std::string text = std::string(fromVideo ? "Times are on the video" : "Times are on each clip's source") +
                       "; each place names the line it falls in.\n\nLoud (well above the usual level): " +
                       joinedOrNone(loud, "; ") +
                       "\n\nThe loudest moments, at least 2 s apart, where a punch-in or a sound fits: " +
                       joinedOrNone(moments, ", ") + "\n\nNobody speaks for 2 s or more: " + joinedOrNone(quiet, "; ");
    if (!missing.empty()) text += "\n\nNot measured, the file is missing: " + joinedOrNone(missing, ", ") + ".";
    if (!unreadable.empty())
        text += "\n\nNot measured, the file cannot be read: " + joinedOrNone(unreadable, ", ") + ".";
    return {text, std::nullopt, std::nullopt};
}

std::string bookmarks(const Project& project, const Said& said) {
    if (project.bookmarks.empty()) return "The owner has no bookmarks.";
    // Sorting pointers leaves the project's own order alone and copies no bookmarks.
    std::vector<const Bookmark*> sorted;
    for (const auto& bookmark : project.bookmarks) sorted.push_back(&bookmark);
    std::ranges::stable_sort(sorted, [](const Bookmark* a, const Bookmark* b) { return a->number < b->number; });
    std::string out;
    for (const auto* bookmark : sorted) {
        if (!out.empty()) out += '\n';
        out += "B" + std::to_string(bookmark->number) + " " + fileName(project, bookmark->source) + " " +
               ProjectSummary::clock(bookmark->at);
        if (bookmark->end) out += " to " + ProjectSummary::clock(*bookmark->end);
        // The end is exclusive: a bookmark at 10 s belongs to a clip starting at 10 s, not to one
        // ending there. Where clips overlap, the first in project order is named.
        const auto clip = std::ranges::find_if(project.clips, [&](const Clip& each) {
            return each.source == bookmark->source && each.start <= bookmark->at && bookmark->at < each.end;
        });
        out += clip != project.clips.end() ? ", in " + clip->tag() : std::string(", in no clip");
        if (auto where = line(bookmark->source, bookmark->at, said)) out += ", at " + *where;
        if (bookmark->note) {
            // A note of nothing but white space adds no text, not even the colon.
            const auto note = Unicode::trimWhiteSpace(*bookmark->note);
            // Cut as the read tools show every stored text.
            if (!note.empty()) out += ": " + Breaks::shortened(note, mostTextCharacters);
        }
    }
    return out;
}

}  // namespace tarvi::MCPCalls
