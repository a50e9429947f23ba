/*
 * Links the tags a model writes to stretches of time in the sources. The constructor turns
 * transcript lines and notes into tagged pieces, held twice: byTag finds one by name, byClip lists
 * them by time. Tags from outside are brought to one spelling by tag(), looked up by piece() and
 * paired into cuts by cuts(). In the other direction, inside() and ends() find the pieces a cut
 * covers, and the two keeping functions use those end pieces to match cuts between an old and a
 * fresh list.
 */
#include "core/AI/Said.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <unordered_map>

#include "core/AI/Reply.h"
#include "core/Format/Tags.h"
#include "platform/text/Shortened.h"
#include "platform/text/Unicode.h"

namespace tarvi {

namespace {

// How far a piece must reach into a cut, at both sides, to count as inside it.
constexpr double overlapMargin = 0.05;
// The shortest range that makes a cut.
constexpr double shortestRange = 0.3;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Decimal digits, with an optional "+" or "-" in front when `withSign` is set, within a signed
// 64-bit integer.
std::optional<std::int64_t> integerValue(std::string_view text, bool withSign) {
    std::string_view digits = text;
    if (withSign && !digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    // A lone sign leaves no digits and is refused, so text is known to hold a character when its
    // front is read below.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) return std::nullopt;
    // from_chars reads a "-" but no "+".
    if (text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The margin leaves out neighbours that merely touch: for a cut from 10 to 20, a piece ending at
// 10.04 is outside and one ending at 10.2 is inside. A gone piece is inside no cut.
bool overlaps(const Said::Piece& piece, const Cut& cut) {
    return piece.source == cut.source && !piece.gone && piece.end > cut.start + overlapMargin &&
           piece.start < cut.end - overlapMargin;
}

// The tag of the first piece inside the cut.
std::optional<std::string> firstTag(const Said& said, const Cut& cut) {
    const auto ends = said.ends(cut);
    if (!ends) return std::nullopt;
    return ends->first.tag;
}

}  // namespace

// The flag is needed because an empty set of sources means none of them, not all.
Said::Said(const Project& project) : Said(project, {}, true) {}

Said::Said(const Project& project, const std::set<Uuid>& sources) : Said(project, sources, false) {}

Said::Said(const Project& project, const std::set<Uuid>& sources, bool all) {
    // The first clip with a tag holds it.
    std::unordered_map<std::string, const Clip*> clips;
    for (const auto& clip : project.clips) clips.try_emplace(clip.tag(), &clip);

    for (const auto& source : project.sources) {
        if (!all && !sources.contains(source.id)) continue;
        const auto transcript = project.transcripts.find(source.id);
        if (transcript == project.transcripts.end()) continue;
        const auto tags = project.tags(source.id);
        const auto add = [&](const Uuid& id, double start, double end, const std::string& text, bool note,
                             bool gone) {
            const auto tag = tags.find(id);
            if (tag == tags.end()) return;
            // The part before the last dot names the clip: C07.03 belongs to C07. A piece whose
            // clip the project does not hold is left out.
            const auto dot = tag->second.rfind('.');
            if (dot == std::string::npos) return;
            const auto clip = clips.find(tag->second.substr(0, dot));
            if (clip == clips.end()) return;
            Piece piece{.id = id,
                        .tag = tag->second,
                        .clip = clip->second->id,
                        .source = source.id,
                        .start = start,
                        .end = end,
                        .text = Breaks::shortened(text, mostCharacters),
                        .note = note,
                        .gone = gone};
            // byClip takes a copy, because the next statement moves the piece into byTag, where a
            // repeated tag keeps the latest piece.
            byClip[piece.clip].push_back(piece);
            byTag.insert_or_assign(tag->second, std::move(piece));
        };
        for (const auto& line : transcript->second->lines)
            add(line.id, line.start, line.end, line.text, false, line.gone.value_or(false));
        for (const auto& note : transcript->second->notes) add(note.id, note.start, note.end, note.text, true, false);
    }
    // Lines of a source were added before its notes, and the stable sort keeps that order where
    // both start at the same time.
    for (auto& [clip, pieces] : byClip)
        std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.start < b.start; });
}

std::string Said::folded(std::string_view text) {
    // Tags are ASCII: any other letter makes a text that names nothing, folded or not.
    std::string out(Unicode::trimHorizontalSpace(text));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Brings a tag to the spelling byTag is searched with: " c7.3 " becomes C07.03 and "C7B.N2"
// becomes C07b.n2. Letters after the clip number stay in lower case, and only the number behind
// the dot may carry a sign.
std::optional<std::string> Said::tag(std::string_view text) {
    const std::string lower = folded(text);
    if (lower.empty() || lower.front() != 'c') return std::nullopt;
    // With two dots, as in c1.2.3, the first one lands among the letters and the text is refused
    // below.
    const auto dot = lower.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    const std::string_view head = std::string_view(lower).substr(1, dot - 1);
    const std::string_view tail = std::string_view(lower).substr(dot + 1);

    const auto digitsEnd = std::find_if_not(head.begin(), head.end(), isDigit);
    const auto number = integerValue(head.substr(0, static_cast<std::size_t>(digitsEnd - head.begin())), false);
    if (!number) return std::nullopt;
    const std::string_view part(digitsEnd, head.end());
    if (!std::all_of(part.begin(), part.end(), isLetter)) return std::nullopt;

    std::string suffix;
    if (!tail.empty() && tail.front() == 'n') {
        const auto k = integerValue(tail.substr(1), true);
        if (!k) return std::nullopt;
        suffix = "n" + std::to_string(*k);
    } else {
        const auto k = integerValue(tail, true);
        if (!k) return std::nullopt;
        suffix = Tags::twoDigits(*k);
    }
    return "C" + Tags::twoDigits(*number) + std::string(part) + "." + suffix;
}

// Gives null for a missing value, one that is no text, a malformed or unknown tag, and a gone
// piece. The pointer leads into byTag, so it holds only while this Said is unchanged.
const Said::Piece* Said::piece(const json::Value* value) const {
    if (value == nullptr || !value->is_string()) return nullptr;
    const auto tag = Said::tag(value->get_ref<const std::string&>());
    if (!tag) return nullptr;
    const auto found = byTag.find(*tag);
    if (found == byTag.end() || found->second.gone) return nullptr;
    return &found->second;
}

// Each range stands alone: one that fails a check is skipped and the others still count, in the
// order given. Null clips means no limit.
std::vector<Cut> Said::cuts(const json::Value& ranges, const std::set<Uuid>* clips) const {
    std::vector<Cut> cuts;
    if (!Reply::isListOfObjects(&ranges)) return cuts;
    for (const auto& range : ranges) {
        const Piece* from = piece(Reply::member(range, "from"));
        const Piece* to = piece(Reply::member(range, "to"));
        if (from == nullptr || to == nullptr || from->clip != to->clip) continue;
        if (clips != nullptr && !clips->contains(from->clip)) continue;
        // Also refuses a span that is not a number.
        if (!(to->end - from->start >= shortestRange)) continue;
        // A range given backwards, say from a piece starting at 20 to one ending at 15, spans -5
        // seconds and does not get this far.
        Cut cut{.source = from->source, .start = from->start, .end = to->end};
        const json::Value* role = Reply::member(range, "role");
        if (role != nullptr && role->is_string() && !role->get_ref<const std::string&>().empty())
            cut.role = role->get<std::string>();
        cuts.push_back(std::move(cut));
    }
    return cuts;
}

std::vector<const Said::Piece*> Said::inside(const Cut& cut) const {
    std::vector<const Piece*> pieces;
    for (const auto& [clip, list] : byClip)
        for (const auto& piece : list)
            if (overlaps(piece, cut)) pieces.push_back(&piece);
    // byClip is in order only within each clip, so pieces from several clips must be sorted
    // together.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece* a, const Piece* b) { return a->start < b->start; });
    return pieces;
}

std::optional<Said::Ends> Said::ends(const Cut& cut) const {
    // One pass without a list: ends are asked for once per cut of every list being merged.
    const Piece* first = nullptr;
    const Piece* last = nullptr;
    for (const auto& [clip, list] : byClip)
        for (const auto& piece : list) {
            if (!overlaps(piece, cut)) continue;
            // On equal starts first keeps the earlier piece and last takes the later one, so the
            // two match the front and back of what inside() gives. It is the latest start that
            // makes a piece last, not the latest end.
            if (first == nullptr || piece.start < first->start) first = &piece;
            if (last == nullptr || !(piece.start < last->start)) last = &piece;
        }
    if (first == nullptr) return std::nullopt;
    return Ends{*first, *last};
}

// A fresh cut with the same first and last piece as an old one takes over the old cut's times. If
// the old one was trimmed to 10.4 to 15.2 and the fresh one runs from 10 to 15.5, the result is
// 10.4 to 15.2 with the fresh id, and the fresh role if there is one.
std::vector<Cut> Said::keepingTrims(const std::vector<Cut>& fresh, const std::vector<Cut>& old) const {
    // The old ends are found once here, since each search goes through all pieces and the loop
    // below needs them for every fresh cut.
    std::vector<std::optional<Ends>> oldEnds;
    oldEnds.reserve(old.size());
    for (const auto& cut : old) oldEnds.push_back(ends(cut));

    std::vector<Cut> result;
    result.reserve(fresh.size());
    for (const auto& cut : fresh) {
        const auto mine = ends(cut);
        const Cut* twin = nullptr;
        if (mine)
            for (std::size_t i = 0; i < old.size() && twin == nullptr; ++i)
                if (oldEnds[i] && oldEnds[i]->first.tag == mine->first.tag && oldEnds[i]->last.tag == mine->last.tag)
                    twin = &old[i];
        if (twin == nullptr) {
            result.push_back(cut);
            continue;
        }
        Cut kept = *twin;
        kept.id = cut.id;
        if (cut.role) kept.role = cut.role;
        result.push_back(std::move(kept));
    }
    return result;
}

// Puts the old generated cuts back into the fresh list. With G for a generated cut, old G1, A, G2,
// B and fresh A, B give G1, A, G2, B: G1 led the old list and keeps its index, while G2 goes
// before the fresh cut that begins with the same piece as B.
std::vector<Cut> Said::keepingGenerators(const std::vector<Cut>& fresh, const std::vector<Cut>& old) const {
    std::vector<Cut> result = fresh;
    bool allGeneratedSoFar = true;
    for (std::size_t i = 0; i < old.size(); ++i) {
        const Cut& generated = old[i];
        if (!generated.generator) {
            allGeneratedSoFar = false;
            continue;
        }
        if (allGeneratedSoFar) {
            // Every earlier old cut was put in before this one, so the index is within the result.
            result.insert(result.begin() + static_cast<std::ptrdiff_t>(std::min(i, result.size())), generated);
            continue;
        }
        const auto anchor =
            std::find_if(old.begin() + static_cast<std::ptrdiff_t>(i) + 1, old.end(), [](const Cut& c) { return !c.generator; });
        const auto anchorTag = anchor == old.end() ? std::nullopt : firstTag(*this, *anchor);
        auto place = result.end();
        // Without this check, an anchor with no piece would match any fresh cut that has none
        // either.
        if (anchorTag)
            place = std::find_if(result.begin(), result.end(),
                                 [&](const Cut& c) { return !c.generator && firstTag(*this, c) == anchorTag; });
        // Generated cuts sharing an anchor go in one after another just before it, so they keep
        // their order. Without a match, place is the end of the list.
        result.insert(place, generated);
    }
    return result;
}

}  // namespace tarvi
