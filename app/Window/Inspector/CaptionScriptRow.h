#pragma once

#include <optional>
#include <string>

#include "core/Format/Captions.h"
#include "core/Format/Transcript.h"

namespace tarvi {

class Editor;

// One spoken line of the captions tab: the transcript line, its source and its caption override
// in the open video's look.
struct CaptionScriptRow {
    Line line;
    Uuid source;
    std::optional<CaptionLine> caption;

    // The caption as the video shows it: the hand-made pieces one per text line, else the line's
    // words without its bracketed asides.
    std::string shown() const;
    bool big() const { return caption && caption->big == true; }
    bool hidden() const { return caption && caption->hidden == true; }

    // Writes an edited text back as one step "Change Caption": changed words correct the
    // transcript line, and the text lines become the caption's pieces (one line joins them again).
    // A blank text, or one equal to what is shown, changes nothing.
    void commit(Editor& editor, const std::string& text) const;

    bool operator==(const CaptionScriptRow&) const = default;
};

}  // namespace tarvi
