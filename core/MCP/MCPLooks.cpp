/*
 * Carries out the tools that set the shots, captions and sounds of one video. Each finds the
 * video, turns line tags into pieces and uses start() to check that the video plays them. The new
 * look is gathered in local lists and written once, at the end, through change(), so a Problem
 * raised on the way leaves the project untouched. Shots and sounds replace the whole former list,
 * while captions are merged into the caption lines already stored. Entries that are noted as left
 * out are named in the answer.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>

#include "core/AI/Reply.h"
#include "core/MCP/MCPCalls.h"
#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"
#include "platform/media/MediaTime.h"
#include "platform/text/Unicode.h"

namespace tarvi::MCPCalls {

namespace {

using json::Value;

std::string textOr(const Value* value, std::string_view otherwise) {
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string(otherwise);
}

// The fallback stands in only for a value that is missing or not a text; a text of nothing but
// spaces comes out empty.
std::string trimmedText(const Value* value, std::string_view otherwise) {
    return std::string(Unicode::trimHorizontalSpace(textOr(value, otherwise)));
}

std::string semicolonJoined(const std::vector<std::string>& notes) {
    std::string out;
    for (const auto& note : notes) out += (out.empty() ? "" : "; ") + note;
    return out;
}

std::string leftOutPart(const std::vector<std::string>& notes) {
    return notes.empty() ? std::string() : " Left out: " + semicolonJoined(notes) + ".";
}

// Changes only A to Z, so the bytes of other UTF-8 characters pass through as they are.
std::string asciiLower(std::string text) {
    std::ranges::transform(text, text.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

// A number clamped into [low, high]; a missing number gives `otherwise`.
double clamped(std::optional<double> value, double otherwise, double low, double high) {
    // NaN has to be caught here, since it would pass through min and max unchanged. With the
    // bounds 1 and 2, a value of 3 gives 2 and 0.5 gives 1.
    if (!value || std::isnan(*value)) return otherwise;
    return std::min(std::max(*value, low), high);
}

// The names must match exactly, letter case included. An unknown move gives nothing, and setShots
// then keeps the shot without a move.
std::optional<std::string> move(const Value* value) {
    static constexpr std::array<std::string_view, 6> moves{"push", "pull", "drift", "pan-left", "pan-right", "shake"};
    if (value == nullptr || !value->is_string()) return std::nullopt;
    const auto& text = value->get_ref<const std::string&>();
    if (std::ranges::find(moves, text) == moves.end()) return std::nullopt;
    return text;
}

// The ids of the lines (not notes) a list of tags names that the video plays.
std::set<Uuid> playedLines(const Value* tags, const Video& video, const Said& said) {
    std::set<Uuid> lines;
    if (tags == nullptr || !tags->is_array()) return lines;
    for (const auto& tag : *tags) {
        const Said::Piece* piece = said.piece(&tag);
        // The result is a set, so a line tagged twice is counted once. Tags of unknown or unplayed
        // lines are dropped without a word.
        if (piece != nullptr && !piece->note && start(*piece, video)) lines.insert(piece->id);
    }
    return lines;
}

std::string withoutWhiteSpace(std::string_view text) {
    std::string out;
    std::size_t offset = 0;
    while (offset < text.size()) {
        std::size_t next = offset;
        // Steps by whole characters rather than bytes, so white space that takes several bytes in
        // UTF-8 is recognised too.
        const char32_t scalar = Unicode::scalarAt(text, offset, &next);
        if (!Unicode::isWhiteSpace(scalar)) out.append(text.substr(offset, next - offset));
        offset = next;
    }
    return out;
}

// Whether a sound name reaches outside the folder it is looked up in: an absolute path or one that
// climbs out with "..".
bool reachesOut(std::string_view name) {
    const Path path{std::string(name)};
    // Compares whole path components, so "a/../b" reaches out but a name like "a..b" does not.
    return path.is_absolute() || std::ranges::any_of(path, [](const Path& part) { return part == ".."; });
}

}  // namespace

Result setShots(const Value& arguments, Project& project, const Said& said,
                const std::map<std::string, std::int64_t>& layouts) {
    const Video& found = video(Reply::member(arguments, "video"), project);
    std::vector<Shot> shots;
    std::vector<std::string> leftOut;
    for (const auto& entry : objectsIn(Reply::member(arguments, "shots"))) {
        const std::string layout = trimmedText(Reply::member(entry, "layout"), "split");
        const Value* at = Reply::member(entry, "at");
        const Said::Piece* piece = said.piece(at);
        // The shot starts where the video first plays the line, which is later than the line's own
        // start when the cut begins in the middle of it.
        const std::optional<double> when = piece == nullptr ? std::nullopt : start(*piece, found);
        if (!when) {
            leftOut.push_back(textOr(at, "?") + ": not a line the video plays");
            continue;
        }
        Shot shot{.source = piece->source, .at = *when};
        // Built-in layouts are tried first and in any letter case, so they win over a playbook of
        // the same name. A playbook id must match exactly, and its current version is recorded
        // with the shot.
        if (const auto builtIn = fromRawValue<Shot::Layout>(asciiLower(layout))) {
            shot.layout = *builtIn;
        } else if (const auto playbook = layouts.find(layout); playbook != layouts.end()) {
            shot.playbook = layout;
            shot.version = playbook->second;
        } else {
            leftOut.push_back(piece->tag + ": no layout " + layout);
            continue;
        }
        shot.zoom = clamped(number(Reply::member(entry, "zoom")), 1, 1, 2);
        shot.move = move(Reply::member(entry, "move"));
        shots.push_back(std::move(shot));
    }
    if (shots.empty()) throw Problem("No shot holds up. " + semicolonJoined(leftOut));
    // Counted before the list is moved into the look, because the answer is put together after
    // that.
    const std::size_t count = shots.size();
    change(found, project, KitId::look, [&](Look& look) { look.shots = std::move(shots); });
    return {found.tag() + " has " + std::to_string(count) + " shots." + leftOutPart(leftOut), "Frame by Claude",
            found.id};
}

Result setCaptions(const Value& arguments, Project& project, const Said& said) {
    const Video& found = video(Reply::member(arguments, "video"), project);
    // A missing list gives an empty set here, and that takes the mark off the lines that had it,
    // as the edit below shows.
    const std::set<Uuid> big = playedLines(Reply::member(arguments, "big"), found, said);
    const std::set<Uuid> hidden = playedLines(Reply::member(arguments, "hidden"), found, said);
    // Line id → its hand-made pieces, in the order first named; a later entry for a line wins.
    std::vector<std::pair<Uuid, std::vector<std::string>>> breaks;
    std::vector<std::string> leftOut;
    for (const auto& entry : objectsIn(Reply::member(arguments, "breaks"))) {
        const Said::Piece* piece = said.piece(Reply::member(entry, "line"));
        // An entry whose line is unknown, a note or not played is skipped silently; only pieces
        // that do not match the words are reported as left out.
        if (piece == nullptr || piece->note || !start(*piece, found)) continue;
        std::vector<std::string> pieces;
        const Value* given = Reply::member(entry, "pieces");
        if (given != nullptr && given->is_array() && std::ranges::all_of(*given, &Value::is_string))
            for (const auto& text : *given) {
                std::string trimmed(Unicode::trimHorizontalSpace(text.get_ref<const std::string&>()));
                if (!trimmed.empty()) pieces.push_back(std::move(trimmed));
            }
        std::string joinedPieces;
        for (const auto& text : pieces) joinedPieces += text;
        // Pieces may only divide the line, not reword it. White space is ignored because breaks
        // fall on it: "Hello big" and "world" match "Hello big world", both being "Hellobigworld".
        // Pieces that are missing or not all texts leave nothing to compare, so they fail for a
        // line that has words.
        if (withoutWhiteSpace(joinedPieces) != withoutWhiteSpace(piece->text)) {
            leftOut.push_back(piece->tag + ": its pieces are not its words");
            continue;
        }
        // A single piece is the whole line, so there is no break. The empty list is kept as an
        // entry because it tells the edit below to remove breaks stored earlier.
        if (pieces.size() < 2) pieces.clear();
        const auto known = std::ranges::find(breaks, piece->id, &std::pair<Uuid, std::vector<std::string>>::first);
        if (known != breaks.end())
            known->second = std::move(pieces);
        else
            breaks.emplace_back(piece->id, std::move(pieces));
    }

    change(found, project, KitId::look, [&](Look& look) {
        auto& lines = look.captions.lines;
        // Sets or clears both marks from the two sets, so the call's lists replace the former
        // marks as a whole instead of adding to them.
        const auto mark = [&](CaptionLine& line) {
            line.big = big.contains(line.line) ? std::optional(true) : std::nullopt;
            line.hidden = hidden.contains(line.line) ? std::optional(true) : std::nullopt;
        };
        for (auto& line : lines) mark(line);
        // Gives the caption line for an id, adding a marked one if there is none. The reference
        // holds only until the next call, since adding to the vector may move its elements.
        const auto ensure = [&](const Uuid& id) -> CaptionLine& {
            const auto existing = std::ranges::find(lines, id, &CaptionLine::line);
            if (existing != lines.end()) return *existing;
            lines.push_back(CaptionLine{.line = id});
            mark(lines.back());
            return lines.back();
        };
        for (const auto& id : big) ensure(id);
        for (const auto& id : hidden) ensure(id);
        for (const auto& [id, pieces] : breaks) {
            CaptionLine& line = ensure(id);
            if (pieces.empty()) {
                line.pieces.reset();
                continue;
            }
            std::vector<CaptionLine::Piece> made;
            for (const auto& text : pieces) made.push_back(CaptionLine::Piece{.text = text});
            line.pieces = std::move(made);
        }
        // Drops caption lines that no longer say anything. Stress, move, start and end are not set
        // by this tool, but a line that has one of them must stay or that setting would be lost.
        std::erase_if(lines, [](const CaptionLine& line) {
            return !line.pieces && !line.big && !line.hidden && !line.stress && !line.move && !line.start && !line.end;
        });
    });
    return {found.tag() + ": " + std::to_string(big.size()) + " big, " + std::to_string(hidden.size()) +
                " hidden, " + std::to_string(breaks.size()) + " broken by hand." + leftOutPart(leftOut),
            "Captions by Claude", found.id};
}

Result setSounds(const Value& arguments, Project& project, const Said& said,
                 const std::map<std::string, std::string>& sounds, const std::map<std::string, std::string>& unkept) {
    const Video& found = video(Reply::member(arguments, "video"), project);
    // A copy of the former cues, needed below to recognise files the video already plays and to
    // carry over muting.
    const std::vector<SoundCue> before = found.look ? found.look->sounds : std::vector<SoundCue>();
    const Value* entries = Reply::member(arguments, "sounds");
    std::vector<SoundCue> cues;
    std::vector<std::string> leftOut;
    for (const auto& entry : objectsIn(entries)) {
        const std::string name = trimmedText(Reply::member(entry, "file"), "");
        // No file's name holds one, and a name cut short at a NUL would name the folder itself.
        if (Unicode::any(name, Unicode::isControl))
            throw Problem("A sound's file may not hold control characters. list_sounds names the sounds.");
        const Value* at = Reply::member(entry, "at");
        const Said::Piece* piece = said.piece(at);
        const std::optional<double> when = piece == nullptr ? std::nullopt : start(*piece, found);
        // A line that is not played costs only this entry, while a name with control characters or
        // one that reaches outside stops the whole call.
        if (!when) {
            leftOut.push_back(name + ": " + textOr(at, "?") + " is not a line the video plays");
            continue;
        }
        std::string file;
        // The order matters. A path the video already plays is accepted as it stands, even an
        // absolute one, so cues can be handed back unchanged. Only then are names that reach
        // outside refused, and what remains is looked up among the library's sounds.
        if (std::ranges::find(before, name, &SoundCue::file) != before.end()) {
            file = name;
        } else if (reachesOut(name)) {
            // Only the library's sounds and the package's own files may be played.
            throw Problem(name + " is outside the sound library and the project. list_sounds names the sounds.");
        } else if (const auto mapped = sounds.find(name); mapped != sounds.end()) {
            file = mapped->second;
        } else if (const auto why = unkept.find(name); why != unkept.end()) {
            leftOut.push_back(name + ": " + why->second);
            continue;
        } else {
            leftOut.push_back(name + ": no such sound; list_sounds names them");
            continue;
        }
        SoundCue cue{.file = file, .source = piece->source};
        // "after" is a delay in seconds from where the line starts playing: a start at 12 with 0.5
        // gives 12.5. A missing or negative delay counts as 0.
        cue.at = *when + clamped(number(Reply::member(entry, "after")), 0, 0, std::numeric_limits<double>::max());
        // The delay has no practical upper bound, so the sum is checked before it is stored as a
        // time.
        if (!holdsTicks(cue.at)) {
            leftOut.push_back(name + ": starts later than a video can reach");
            continue;
        }
        // Without a usable volume the cue keeps its default; otherwise it is held between 0 and 1,
        // so 1.5 becomes 1.
        if (const auto volume = number(Reply::member(entry, "volume")); volume && !std::isnan(*volume))
            cue.volume = std::min(std::max(*volume, 0.0), 1.0);
        // The list is replaced as a whole and the entries' mute state is not read from the call,
        // so a muted sound would otherwise play again. It counts as the same sound when file and
        // source agree and the times differ by less than 0.05 s: 12.50 matches 12.53 but not
        // 12.56. The file compared is the stored path, so this has to follow the lookup above.
        const bool mutedBefore = std::ranges::any_of(before, [&](const SoundCue& old) {
            return old.muted == true && old.file == cue.file && old.source == cue.source &&
                   std::abs(old.at - cue.at) < 0.05;
        });
        if (mutedBefore) cue.muted = true;
        cues.push_back(std::move(cue));
    }
    // An empty list given on purpose removes all sounds. A missing list, or one without a single
    // usable entry, is a Problem instead, so that a mistaken call does not wipe them.
    const bool emptyList = entries != nullptr && entries->is_array() && entries->empty();
    if (cues.empty() && !emptyList) throw Problem("No sound holds up. " + semicolonJoined(leftOut));
    const std::size_t count = cues.size();
    change(found, project, KitId::sound, [&](Look& look) { look.sounds = std::move(cues); });
    return {found.tag() + " has " + std::to_string(count) + " sounds." + leftOutPart(leftOut), "Sounds by Claude",
            found.id};
}

}  // namespace tarvi::MCPCalls
