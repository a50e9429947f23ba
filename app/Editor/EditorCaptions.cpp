// Caption line overrides of the open video, and the framing boxes of a source.

#include "app/Editor/CaptionLineEdits.h"
#include "app/Editor/Editor.h"
#include "app/Editor/Writable.h"

namespace tarvi {

void Editor::changeCaption(const Uuid& line, const std::string& name, const std::function<void(CaptionLine&)>& change) {
    changeLook(name, [&](Look& look, const Video&) { CaptionLineEdits::write(look.captions, line, change, false); });
}

void Editor::breakCaption(const Uuid& line, const std::vector<std::string>& texts) {
    // The name follows the pieces left by pieceTexts, not the number of texts passed in: two or
    // more is a break, one or none a join.
    const auto pieces = CaptionLineEdits::pieceTexts(texts);
    changeCaption(line, pieces.size() > 1 ? "Break Caption" : "Join Caption",
                  [&](CaptionLine& caption) { CaptionLineEdits::breakInto(caption, pieces); });
}

void Editor::resetCaptionTiming(const Uuid& line) {
    changeCaption(line, "Reset Caption Timing", CaptionLineEdits::resetTiming);
}

void Editor::retimeCaption(const Uuid& line, double start, double end) {
    // Checked before dragLook, so times that do not fit change nothing and start no drag.
    if (!CaptionLineEdits::timesFit(start, end)) return;
    dragLook([&](Look& look) {
        CaptionLineEdits::write(look.captions, line, [&](CaptionLine& caption) {
            caption.start = start;
            caption.end = end;
        }, true);
    });
}

void Editor::retimePieces(const Uuid& line, const std::vector<std::string>& texts, const std::vector<double>& meets) {
    // The number of texts is checked against the meeting times first, since retime uses both lists
    // together.
    if (!CaptionLineEdits::meetsFit(texts.size(), meets)) return;
    dragLook([&](Look& look) {
        CaptionLineEdits::write(look.captions, line, [&](CaptionLine& caption) { CaptionLineEdits::retime(caption, texts, meets); },
                                true);
    });
}

// Meant to be called repeatedly: it begins a drag but does not end it. The change runs on a copy,
// starting from a default Framing if the source has none.
void Editor::dragFraming(const Uuid& source, const std::function<void(Framing&)>& change) {
    beginDrag();
    for (Source& each : project_.sources)
        if (each.id == source) {
            Framing framing = each.framing.value_or(Framing());
            change(framing);
            // Returning here keeps the last accepted framing in place and sends no project notice.
            if (!writable(framing)) return;
            each.framing = std::move(framing);
            tell(Group::project);
            return;
        }
}

}  // namespace tarvi
