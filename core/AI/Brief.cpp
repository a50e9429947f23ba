/*
 * Turns clips, cuts and their pieces into plain text for prompts. Clips and cuts are told through
 * one-line helpers, digestLine and cutLine, while lines and script write one line per piece. The
 * words come from Said, looked up by clip id or by cut; Project supplies file names and owner's
 * notes. Nothing here changes its input or keeps state between calls, apart from one constant
 * empty list.
 */
#include "core/AI/Brief.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/Format/ProjectSummary.h"
#include "core/Render/VideoTime.h"
#include "platform/text/Breaks.h"
#include "platform/text/NumberText.h"
#include "platform/text/Shortened.h"

namespace tarvi::Brief {

namespace {

using ProjectSummary::clock;

// How many characters of a clip's opening words the digest shows.
constexpr std::size_t openingCharacters = 160;
// How many pieces make a clip's opening.
constexpr std::size_t openingPieces = 3;

// A clip whose source the project does not hold still gets a readable name, so callers need no
// null check.
std::string fileName(const Clip& clip, const Project& project) {
    const Source* source = project.source(clip.source);
    return source == nullptr ? "a missing file" : source->name();
}

// Tells the model that a piece was seen rather than spoken, so that it is not taken for speech.
// Spoken pieces get an empty mark.
std::string noteMark(const Said::Piece& piece) { return piece.note ? "(seen, not said) " : ""; }

// The separator goes between items and not after the last, so an empty list gives an empty string
// and a single item stands alone.
template <class Item, class Text>
std::string joined(const std::vector<Item>& items, std::string_view separator, Text&& text) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += separator;
        out += text(items[i]);
    }
    return out;
}

std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
    // The explicit reference return type matters: without it the lambda would return a copy of
    // each string before it is appended.
    return joined(texts, separator, [](const std::string& text) -> const std::string& { return text; });
}

// A clip without an entry gets a shared empty list, so callers can loop without a check. Otherwise
// the reference points into `said`, which must outlive its use.
const std::vector<Said::Piece>& piecesOf(const Uuid& clip, const Said& said) {
    static const std::vector<Said::Piece> none;
    const auto found = said.byClip.find(clip);
    return found == said.byClip.end() ? none : found->second;
}

// A stored text as a brief shows it: as long as what is said may be (Said::mostCharacters).
std::string bounded(std::string_view text) { return Breaks::shortened(text, Said::mostCharacters); }

// The first characters (grapheme clusters) of the text.
std::string prefix(const std::string& text, std::size_t count) {
    // A character takes at least one byte: a text of no more bytes is short enough as it is.
    if (text.size() <= count) return text;
    // Counting clusters instead of bytes keeps the cut from splitting a character. `count` must be
    // at least 1, because count - 1 is used as an index. For 200 ASCII letters and a count of 160,
    // characters[159].end is 160, so the first 160 bytes remain.
    const auto characters = Breaks::characters(text);
    if (characters.size() <= count) return text;
    return text.substr(0, characters[count - 1].end);
}

// The texts of the clip's first pieces that are not gone, joined by spaces.
std::string opening(const Clip& clip, const Said& said) {
    std::string out;
    std::size_t taken = 0;
    for (const auto& piece : piecesOf(clip.id, said)) {
        // Skipped before `taken` is counted, so gone pieces do not use up the opening: with the
        // first of four pieces gone, the second to fourth are shown.
        if (piece.gone) continue;
        if (taken > 0) out += ' ';
        out += piece.text;
        if (++taken == openingPieces) break;
    }
    return out;
}

// Builds tag, quoted name, facts in brackets, then the description. A clip from 12:05 to 13:40
// that is a favourite reads like "C07 (match.mov at 12:05, 1:35; hype, win; a favourite): ...".
// The first fact is present for every clip, so the brackets are never empty.
std::string digestLine(const Clip& clip, const Project& project, const Said& said) {
    std::string line = clip.tag();
    if (clip.name && !clip.name->empty()) line += " “" + bounded(*clip.name) + "”";

    std::vector<std::string> facts{fileName(clip, project) + " at " + clock(clip.start) + ", " +
                                   clock(clip.end - clip.start)};
    // Energy and kind are joined by a comma into one fact, since facts themselves are separated by
    // semicolons. If both are unset or empty, no fact is added.
    if (clip.summary) {
        std::vector<std::string> words;
        for (const auto& word : {clip.summary->energy, clip.summary->kind})
            if (word && !word->empty()) words.push_back(*word);
        if (!words.empty()) facts.push_back(joined(words, ", "));
    }
    if (clip.rating == 1) facts.emplace_back("a favourite");
    line += " (" + joined(facts, "; ") + ")";

    if (clip.summary) return line + ": " + bounded(clip.summary->title) + ". " + bounded(clip.summary->summary);
    // Without a summary the line falls back on the clip's own words, so the model still learns
    // something about it and is told that no description exists.
    const std::string start = opening(clip, said);
    if (start.empty()) return line + ": not described yet, nothing said.";
    return line + ": not described yet. It starts: " + prefix(start, openingCharacters);
}

// Chooses between three forms: a cut with a generator, a cut in which nothing is said, and a cut
// with words. The role, when set, follows the length, as in "4.0 s, setup".
std::string cutLine(std::size_t number, const Cut& cut, const Said& said) {
    const std::string head = std::to_string(number) + ". ";
    const std::string length = NumberText::fixed(cut.end - cut.start, 1) + " s" + (cut.role ? ", " + bounded(*cut.role) : "");
    // Tested before any words are looked up: such a cut is told by its playbook and, if its values
    // hold one, its title.
    if (cut.generator) {
        std::string line = head + length + ", frames of their own: " + cut.generator->playbook;
        if (cut.generator->values) {
            const auto title = cut.generator->values->find("title");
            if (title != cut.generator->values->end()) line += " “" + bounded(title->second) + "”";
        }
        return line;
    }
    const auto ends = said.ends(cut);
    if (!ends) return head + length + ", nothing said";
    std::string words;
    for (const auto& piece : piecesOf(ends->first.clip, said)) {
        // Keeps the pieces whose start lies between those of the first and last piece, both
        // included. With pieces starting at 10, 14 and 19 and ends at 10 and 14, the first two are
        // joined.
        if (piece.gone || piece.start < ends->first.start || piece.start > ends->last.start) continue;
        if (!words.empty()) words += ' ';
        words += piece.text;
    }
    return head + ends->first.tag + " to " + ends->last.tag + ", " + length + ": " + words;
}

// "%d:%04.1f" of whole minutes and the seconds left over.
std::string scriptTime(double t) {
    // Beyond this no whole number of seconds is exact; such a time is no time on a video.
    constexpr double latest = 1e15;
    // Must come before the cast below: converting NaN, infinity or a value too large for long long
    // is undefined behaviour.
    if (!std::isfinite(t) || std::fabs(t) >= latest) return "-:--.-";
    const auto minutes = static_cast<long long>(std::trunc(t)) / 60;
    std::string seconds = NumberText::fixed(std::fmod(t, 60.0), 1);
    // Pads the seconds to four characters so that times line up: 65.5 gives 1 minute and "5.5",
    // which becomes "1:05.5".
    if (seconds.size() < 4) seconds.insert(0, 4 - seconds.size(), '0');
    return std::to_string(minutes) + ":" + seconds;
}

}  // namespace

// The header is written even when the clip has no pieces left, so the model still sees that the
// clip exists and where it lies.
std::string lines(const Clip& clip, const Project& project, const Said& said) {
    std::string out = "## " + clip.tag() + ", " + fileName(clip, project) + ", " + clock(clip.start) + " to " +
                      clock(clip.end) + "\n";
    for (const auto& piece : piecesOf(clip.id, said)) {
        if (piece.gone) continue;
        out += piece.tag + " [" + clock(piece.start) + "] " + noteMark(piece) + piece.text + "\n";
    }
    return out;
}

std::string lines(const std::vector<Clip>& clips, const Project& project, const Said& said) {
    return joined(clips, "\n", [&](const Clip& clip) { return lines(clip, project, said); });
}

std::string digest(const std::vector<Clip>& clips, const Project& project, const Said& said) {
    return joined(clips, "\n", [&](const Clip& clip) { return digestLine(clip, project, said); });
}

std::string notes(const std::vector<Clip>& clips, const Project& project) {
    // A set of ids, so a source shared by several clips gives its note once.
    std::set<Uuid> used;
    for (const auto& clip : clips) used.insert(clip.source);
    std::vector<std::string> out;
    for (const auto& source : project.sources)
        if (used.contains(source.id) && source.note && !source.note->empty())
            out.push_back(source.name() + ": " + *source.note);
    return joined(out, "\n");
}

std::string cuts(const Video& video, const Said& said) {
    std::string out;
    for (std::size_t i = 0; i < video.cuts.size(); ++i) {
        if (i > 0) out += '\n';
        // Cuts are numbered from 1 for the reader, while the index starts at 0.
        out += cutLine(i + 1, video.cuts[i], said);
    }
    return out;
}

std::string script(const Video& video, const Said& said) {
    const auto starts = VideoTime::starts(video.cuts);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < video.cuts.size(); ++i) {
        const Cut& cut = video.cuts[i];
        for (const Said::Piece* piece : said.inside(cut)) {
            // Moves a piece from source time to video time. A piece that began before the cut is
            // placed at the cut's start. For a cut from 30 that starts at 10 on the video, a piece
            // at 33.5 lands on 13.5 and one at 28 lands on 10.
            const double t = starts[i] + std::max(cut.start, piece->start) - cut.start;
            out.push_back(piece->tag + " [" + scriptTime(t) + "] " + noteMark(*piece) + piece->text);
        }
    }
    return joined(out, "\n");
}

}  // namespace tarvi::Brief
