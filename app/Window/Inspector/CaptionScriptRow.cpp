#include "app/Window/Inspector/CaptionScriptRow.h"

#include <algorithm>

#include "app/Editor/Editor.h"
#include "core/Render/CaptionText.h"

namespace tarvi {
namespace {

std::string withoutSpaces(std::string text) {
    std::erase(text, ' ');
    return text;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The text lines, each trimmed of spaces and tabs, empty ones dropped.
std::vector<std::string> textLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = trimmed(text.substr(start, end - start));
        if (!line.empty()) lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::string CaptionScriptRow::shown() const {
    if (!caption || !caption->pieces) return CaptionText::said(line.text);
    std::string text;
    for (const CaptionLine::Piece& piece : *caption->pieces) {
        if (&piece != &caption->pieces->front()) text += '\n';
        text += piece.text;
    }
    return text;
}

void CaptionScriptRow::commit(Editor& editor, const std::string& text) const {
    const std::vector<std::string> pieces = textLines(text);
    if (pieces.empty() || text == shown()) return;
    std::string joined;
    for (const std::string& piece : pieces) joined += (joined.empty() ? "" : " ") + piece;
    editor.closeDrag();
    editor.group("Change Caption", [&] {
        // Only the division into text lines or the spacing changed: the transcript stays.
        if (withoutSpaces(joined) != withoutSpaces(CaptionText::said(line.text))) editor.correct(line.id, source, joined);
        // One text line on a caption without pieces is already the whole line: asking anyway would
        // give a video without a look an empty one, a step that changes nothing it shows.
        if (pieces.size() > 1 || (caption && caption->pieces)) editor.breakCaption(line.id, pieces);
    });
}

}  // namespace tarvi
