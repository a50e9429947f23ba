#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Format/CaptionStyle.h"
#include "core/Format/Move.h"
#include "platform/system/Uuid.h"

namespace tarvi {

// The override of one transcript line's caption. Every field but `line` is optional; an absent
// one leaves the caption as the transcript and the style make it.
struct CaptionLine {
    // One hand-made piece of a caption.
    struct Piece {
        std::string text;
        // Where this piece ends, as a share of the caption's span; the last piece's is not used.
        std::optional<double> until;
        std::optional<bool> big;
        std::optional<bool> hidden;
        // Indexes of stressed words, counted over this piece's words.
        std::optional<std::vector<std::int64_t>> stress;
        std::optional<Move> move;

        bool operator==(const Piece&) const = default;
    };

    // The transcript line this override belongs to.
    Uuid line;
    std::optional<std::vector<Piece>> pieces;
    std::optional<bool> big;
    std::optional<bool> hidden;
    // Indexes of stressed words, counted from 0 over the caption's words.
    std::optional<std::vector<std::int64_t>> stress;
    std::optional<Move> move;
    // The caption's own times, in seconds of source time.
    std::optional<double> start;
    std::optional<double> end;

    bool operator==(const CaptionLine&) const = default;
};

// The captions of one look.
struct Captions {
    bool on = true;
    // The video's own style, laid over the preset it names or the project's style.
    std::optional<CaptionStyle> style;
    // Overrides of single transcript lines; a hand-edited file may hold several for one line.
    std::vector<CaptionLine> lines;

    // The first override of the transcript line, or null. The pointer is valid while `lines` is
    // not changed.
    const CaptionLine* line(const Uuid& lineId) const;

    bool operator==(const Captions&) const = default;
};

}  // namespace tarvi
