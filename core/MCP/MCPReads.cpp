/*
 * Builds text answers about a project, and the lookups that they and other calls rely on. One
 * answer surveys the sources, clips, videos and waiting ideas; another spells out a single video's
 * cuts, shots, captions and sounds. Moments in a source are given as the tag of the spoken line
 * they fall in, or as a clock time where no line fits. Clip tags go the other way, from the
 * caller's text to clips, and an unknown tag ends the call with a Problem.
 */
#include <algorithm>

#include "core/AI/Brief.h"
#include "core/Editing/Monitoring.h"
#include "core/Format/ProjectSummary.h"
#include "core/MCP/MCPCalls.h"
#include "core/Playbooks/Problem.h"
#include "core/Render/PlacedShot.h"
#include "platform/json/Json.h"
#include "platform/text/NumberText.h"
#include "platform/text/Shortened.h"
#include "platform/text/Unicode.h"

namespace tarvi::MCPCalls {

namespace {

using json::Value;

std::string curlyQuoted(std::string_view text) { return "“" + std::string(text) + "”"; }

// A stored title or other text as an answer shows it: cut with "…" past the limit the tools set
// on the texts they are given, so that a text another writer stored at any length leaves the
// answer bounded.
std::string shownTitle(std::string_view title) { return Breaks::shortened(title, mostTitleCharacters); }
std::string shownText(std::string_view text) { return Breaks::shortened(text, mostTextCharacters); }


// The separator is added once there is text before it, so an empty list gives an empty string,
// which orNone can then replace.
template <class List, class Text>
std::string joined(const List& items, std::string_view separator, Text&& text) {
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += separator;
        out += text(item);
    }
    return out;
}

std::string orNone(std::string text, std::string_view none) { return text.empty() ? std::string(none) : text; }

// Changes the letters A to Z alone, 'A' (65) becoming 'a' (97). Other bytes, among them those of
// multi-byte UTF-8 characters, pass through unchanged.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return out;
}

std::string videoLine(const Video& video) {
    return video.tag() + " " + curlyQuoted(shownTitle(video.title)) + ", " + std::string(rawValue(video.aspect)) + ", " +
           ProjectSummary::clock(video.length());
}

}  // namespace

std::string overview(const Project& project, const Said& said) {
    const std::string sources = joined(project.sources, "\n", [](const Source& source) {
        std::string line = Files::lastComponent(source.path);
        if (source.kind == Source::Kind::stream) line += " (a stream)";
        line += ", " + ProjectSummary::clock(source.length);
        if (source.note) line += ": " + shownText(*source.note);
        return line;
    });
    std::vector<Clip> listed;
    // A rating of -1 marks a rejected clip. The count in the heading is taken from this list, so
    // it agrees with the clips shown below it.
    std::ranges::copy_if(project.clips, std::back_inserter(listed), [](const Clip& clip) { return clip.rating != -1; });
    const std::string videos = joined(project.videos, "\n", [](const Video& video) {
        return videoLine(video) + ", " + std::to_string(video.cuts.size()) + " cuts";
    });
    std::string out = "Sources:\n" + orNone(sources, "none yet") + "\n\nClips (" + std::to_string(listed.size()) +
                      "; rejected ones left out):\n" + orNone(Brief::digest(listed, project, said), "none yet") +
                      "\n\nVideos:\n" + orNone(videos, "none yet");
    if (project.ideas && !project.ideas->empty())
        out += "\n\nIdeas waiting: " + joined(*project.ideas, ", ", [](const Idea& idea) { return curlyQuoted(shownTitle(idea.title)); });
    return out;
}

// Returns copies in the order of the argument, and a tag given twice gives its clip twice.
// Elements that are not strings are skipped: [" c14 ", 7] asks for C14 alone. An absent argument,
// or one without any string, throws.
std::vector<Clip> clips(const Value* argument, const Project& project) {
    std::vector<std::string> names;
    if (argument != nullptr && argument->is_array()) {
        for (const auto& element : *argument)
            if (element.is_string())
                names.push_back(lowered(Unicode::trimHorizontalSpace(element.get_ref<const std::string&>())));
    }
    if (names.empty()) throw Problem("Name the clips by tag, like C14.");
    // Keys are lowered like the names, so case does not matter. emplace keeps the first clip if a
    // tag repeats. The pointers lead into project.clips and are used within this call only.
    std::map<std::string, const Clip*> byTag;
    for (const auto& clip : project.clips) byTag.emplace(lowered(clip.tag()), &clip);
    // Unknown tags are gathered before throwing, so one answer names them all.
    std::vector<std::string> missing;
    std::vector<Clip> out;
    for (const auto& name : names) {
        const auto found = byTag.find(name);
        if (found == byTag.end())
            missing.push_back(Unicode::upper(name));
        else
            out.push_back(*found->second);
    }
    if (!missing.empty())
        throw Problem("There is no clip " + joined(missing, ", ", [](const std::string& name) { return name; }) +
                      ". overview lists them.");
    return out;
}

std::optional<std::string> line(const Uuid& source, double at, const Said& said) {
    const Said::Piece* chosen = nullptr;
    for (const auto& [tag, piece] : said.byTag) {
        // The start has 0.01 s of slack for times that rounding put just before it; the end is
        // exclusive. A piece from 4.00 to 6.00 s holds 3.995 s but not 6.00 s. Pieces marked gone
        // do not count.
        if (piece.source != source || piece.gone || !(piece.start <= at + 0.01 && at < piece.end)) continue;
        // Where pieces overlap, the one that started last wins: at 5.0 s, a piece starting at 4.5
        // s is chosen over one starting at 2.0 s.
        if (chosen == nullptr || piece.start > chosen->start) chosen = &piece;
    }
    if (chosen == nullptr) return std::nullopt;
    // Can be slightly negative through the slack above, which the next test turns into the bare
    // tag. At 5.3 s in a piece that starts at 4.5 s, the tag gets " + 0.8 s".
    const double past = at - chosen->start;
    return past > 0.05 ? chosen->tag + " + " + NumberText::fixed(past, 1) + " s" : chosen->tag;
}

std::string whole(const Video& video, const Said& said) {
    // A video without a look gets a default one, so the sections below need no test for it.
    const Look look = video.look.value_or(Look());
    std::string out = videoLine(video) + ".\n\nCuts:\n" + Brief::cuts(video, said);

    std::vector<std::string> shots;
    for (const auto& placed : PlacedShot::place(look.shots, video.cuts)) {
        // Implicit shots are not listed. When there are no others, the section says that all is
        // split.
        if (placed.implicit) continue;
        const auto& shot = placed.shot;
        // The line is found by source time. The fallback is a time on the video instead, and says
        // so, since the two clocks differ.
        std::string where = line(shot.source, shot.at, said).value_or(ProjectSummary::clock(placed.start) + " on the video");
        std::string text = "at " + where + ": " + shot.playbook.value_or(std::string(rawValue(shot.layout)));
        // Up to 1.01 counts as no zoom, so a value such as 1.004 does not print as "zoom 1.00".
        if (shot.zoom > 1.01) text += ", zoom " + NumberText::fixed(shot.zoom, 2);
        if (shot.move) text += ", " + *shot.move;
        shots.push_back(std::move(text));
    }
    out += "\n\nShots:\n" + orNone(joined(shots, "\n", [](const std::string& s) { return s; }), "none yet: all split");

    // Piece id → tag; on a repeated id the first entry met stays.
    std::map<Uuid, std::string> tags;
    // Captions refer to pieces by id while the answer shows tags, hence the reversed map.
    for (const auto& [tag, piece] : said.byTag) tags.emplace(piece.id, tag);
    std::vector<std::string> big, hidden, broken;
    for (const auto& caption : look.captions.lines) {
        const auto tag = tags.find(caption.line);
        // A caption whose piece is not among the spoken lines has no tag to show and is left out.
        if (tag == tags.end()) continue;
        // These tests are independent, so one caption can appear in several of the lists.
        if (caption.big == true) big.push_back(tag->second);
        if (caption.hidden == true) hidden.push_back(tag->second);
        if (caption.pieces)
            broken.push_back(tag->second + ": " +
                             joined(*caption.pieces, " / ", [](const CaptionLine::Piece& piece) { return curlyQuoted(shownText(piece.text)); }));
    }
    const auto list = [](const std::vector<std::string>& items) {
        return orNone(joined(items, ", ", [](const std::string& s) { return s; }), "none");
    };
    out += "\n\nCaptions: big " + list(big) + "; hidden " + list(hidden);
    if (!broken.empty()) out += "\nBroken by hand:\n" + joined(broken, "\n", [](const std::string& s) { return s; });

    const std::string sounds = joined(look.sounds, "\n", [&](const SoundCue& cue) {
        // The fallback here is the time in the cue's source, not on the video. A cue without a
        // volume of its own prints 0.70.
        std::string text = cue.file + " at " + line(cue.source, cue.at, said).value_or(ProjectSummary::clock(cue.at)) +
                           ", volume " + NumberText::fixed(cue.volume.value_or(0.7), 2);
        if (cue.muted == true) text += ", muted by the owner";
        return text;
    });
    out += "\n\nSounds:\n" + orNone(sounds, "none");

    // The mix and its muted list can each be absent, and an empty list adds no section either.
    if (look.mix && look.mix->muted && !look.mix->muted->empty())
        out += "\n\nMuted by the owner: " + joined(*look.mix->muted, ", ", [](Monitoring::Lane lane) {
                   return std::string(Monitoring::name(lane));
               });
    return out;
}

}  // namespace tarvi::MCPCalls
