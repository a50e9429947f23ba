/*
 * Changes caption overrides in place, on values handed in by the caller. The write function
 * replaces a line's stored override, and the functions that take a CaptionLine fit as the change
 * it applies; the two checks only answer and alter nothing.
 */
#include "app/Editor/CaptionLineEdits.h"

#include <algorithm>
#include <cmath>

#include "platform/text/Unicode.h"

namespace tarvi::CaptionLineEdits {

namespace {
std::vector<CaptionLine::Piece> barePieces(const std::vector<std::string>& texts) {
    std::vector<CaptionLine::Piece> pieces;
    pieces.reserve(texts.size());
    for (const auto& text : texts) pieces.push_back(CaptionLine::Piece{.text = text});
    return pieces;
}
}  // namespace

void write(Captions& captions, const Uuid& line, const std::function<void(CaptionLine&)>& change, bool keepEmpty) {
    const CaptionLine* current = captions.line(line);
    // A copy, because the erase below invalidates the pointer into the list.
    CaptionLine changed = current ? *current : CaptionLine{.line = line};
    change(changed);
    std::erase_if(captions.lines, [&](const CaptionLine& each) { return each.line == line; });
    // Empty means equal to an override that holds nothing but the line's id.
    if (keepEmpty || changed != CaptionLine{.line = line}) captions.lines.push_back(std::move(changed));
}

std::vector<std::string> pieceTexts(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    for (const auto& text : texts)
        if (const auto trimmed = Unicode::trimHorizontalSpace(text); !trimmed.empty()) out.emplace_back(trimmed);
    return out;
}

void breakInto(CaptionLine& line, const std::vector<std::string>& texts) {
    if (texts.size() >= 2)
        line.pieces = barePieces(texts);
    else
        line.pieces.reset();
}

void resetTiming(CaptionLine& line) {
    line.start.reset();
    line.end.reset();
    if (line.pieces)
        for (auto& piece : *line.pieces) piece.until.reset();
}

// Infinity needs its own test, since an infinite end would pass the difference; 1.0 to 1.05 is
// refused as too short.
bool timesFit(double start, double end) { return std::isfinite(start) && std::isfinite(end) && end - start >= 0.1; }

bool meetsFit(std::size_t texts, const std::vector<double>& meets) {
    return meets.size() + 1 == texts && std::ranges::is_sorted(meets) &&
           std::ranges::all_of(meets, [](double meet) { return meet > 0.02 && meet < 0.98; });
}

void retime(CaptionLine& line, const std::vector<std::string>& texts, const std::vector<double>& meets) {
    // Rebuilding drops whatever else the old pieces held, so it is done only when the counts
    // differ.
    if (!line.pieces || line.pieces->size() != texts.size()) line.pieces = barePieces(texts);
    auto& pieces = *line.pieces;
    // Three pieces with meets 0.3 and 0.6 end at 0.3, at 0.6 and at nothing.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        pieces[i].until = i < meets.size() ? std::optional(meets[i]) : std::nullopt;
}

}  // namespace tarvi::CaptionLineEdits
