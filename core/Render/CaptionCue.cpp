/*
 * Turns a video's lines into timed captions and picks a moment at which to view one. The captioner
 * gives the cues of each cut from the cut's start on the timeline. A whole-line cue is divided
 * into pieces that run end to end, timed by hand-set shares or else by text length.
 */
#include "core/Render/CaptionCue.h"

#include <algorithm>

#include "core/Render/CaptionText.h"
#include "core/Render/CutCaptioner.h"
#include "core/Render/VideoTime.h"
#include "platform/text/Breaks.h"

namespace tarvi {
namespace {

// Lets the hand-made pieces "good" and "day" match the line "good day", while one changed letter
// breaks the match.
std::string withoutSpaces(std::string_view text) {
    std::string out;
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return c != ' '; });
    return out;
}

bool isTrue(const std::optional<bool>& flag) { return flag.value_or(false); }

// The `until` shares of every piece but the last, when all are set, in order and inside (0, 1).
std::optional<std::vector<double>> fractionsOf(const std::vector<CaptionLine::Piece>& pieces) {
    std::vector<double> fractions;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        const auto& until = pieces[i].until;
        if (!until || !(*until > 0 && *until < 1)) return std::nullopt;
        // Equal neighbours pass and give a piece of no length; a step back drops all the shares,
        // and the pieces are then timed by text length.
        if (!fractions.empty() && *until < fractions.back()) return std::nullopt;
        fractions.push_back(*until);
    }
    return fractions;
}

}  // namespace

std::vector<CaptionCue> CaptionCue::cues(const Video& video, const Project& project) {
    CutCaptioner::SortedLines sorted;
    CutCaptioner captioner(video, project, sorted);
    const std::vector<double> starts = VideoTime::starts(video.cuts);
    std::vector<CaptionCue> out;
    for (std::size_t index = 0; index < video.cuts.size(); ++index)
        for (CaptionCue& cue : captioner.cues(video.cuts[index], starts[index])) out.push_back(std::move(cue));
    return out;
}

std::vector<CaptionCue> CaptionCue::pieces(const CaptionCue& whole, const CaptionLine* override, std::int64_t most) {
    const std::vector<CaptionLine::Piece>* handMade = nullptr;
    if (override && override->pieces) {
        std::string joined;
        for (const auto& piece : *override->pieces) joined += piece.text;
        if (withoutSpaces(joined) == withoutSpaces(whole.text)) handMade = &*override->pieces;
    }
    std::vector<std::string> texts;
    if (handMade) {
        for (const auto& piece : *handMade) texts.push_back(piece.text);
    } else {
        texts = CaptionText::pieces(whole.text, most);
    }
    if (texts.empty()) return {};

    const std::size_t count = texts.size();
    std::vector<double> lengths;
    double total = 0;
    for (const auto& text : texts) {
        // Counted in characters, since a Thai letter takes three bytes in UTF-8 and would outweigh
        // a Latin one.
        lengths.push_back(static_cast<double>(Breaks::characterCount(text)));
        total += lengths.back();
    }
    // Texts that are all empty would divide by zero; with 1 each piece ends where it starts.
    if (total == 0) total = 1;
    const std::optional<std::vector<double>> fractions = handMade ? fractionsOf(*handMade) : std::nullopt;
    const double duration = whole.end - whole.start;

    std::vector<CaptionCue> out;
    double start = whole.start;
    for (std::size_t i = 0; i < count; ++i) {
        const CaptionLine::Piece* own = handMade ? &(*handMade)[i] : nullptr;
        CaptionCue cue;
        cue.start = start;
        if (fractions) {
            // Shares count from the start of the whole line: 0.4 of a 5 s line starting at 10 ends
            // its piece at 12.
            cue.end = i + 1 == count ? whole.end : whole.start + duration * (*fractions)[i];
        } else {
            // With 6 of 10 characters, a piece of a 5 s line lasts 3 s.
            cue.end = start + duration * lengths[i] / total;
        }
        cue.text = std::move(texts[i]);
        cue.line = whole.line;
        if (count > 1) cue.piece = static_cast<std::int64_t>(i);
        cue.byHand = handMade != nullptr;
        cue.big = (override && isTrue(override->big)) || (own && isTrue(own->big));
        cue.hidden = (override && isTrue(override->hidden)) || (own && isTrue(own->hidden));
        // The line's own stress indexes count words of the whole line, so they hold only while it
        // stays in one piece.
        if (own && own->stress) {
            cue.stress = *own->stress;
        } else if (count == 1 && override && override->stress) {
            cue.stress = *override->stress;
        }
        if (own && own->move) {
            cue.move = own->move;
        } else if (override) {
            cue.move = override->move;
        }
        start = cue.end;
        out.push_back(std::move(cue));
    }
    return out;
}

std::optional<double> CaptionCue::shown(double time, const std::vector<CaptionCue>& cues) {
    if (cues.empty()) return std::nullopt;
    std::vector<const CaptionCue*> sorted;
    for (const auto& cue : cues) sorted.push_back(&cue);
    std::stable_sort(sorted.begin(), sorted.end(), [](const CaptionCue* a, const CaptionCue* b) { return a->start < b->start; });
    // The first cue not yet over: in a gap the next one, and after the end the one that starts
    // last.
    const auto found = std::find_if(sorted.begin(), sorted.end(), [time](const CaptionCue* c) { return time < c->end; });
    const CaptionCue& chosen = found == sorted.end() ? *sorted.back() : **found;
    const double span = chosen.end - chosen.start;
    // A 2 s cue gives 1.84 s after its start; a 0.3 s cue gives its middle, 0.15, as that is later
    // than 0.14.
    return chosen.start + std::max(std::min(span / 2, 0.2), span - 0.16);
}

}  // namespace tarvi
