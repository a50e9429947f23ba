#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Format/Captions.h"

// The rules by which the caption commands change the override of one transcript line.
namespace tarvi::CaptionLineEdits {

// Changes the override of a line: the line's first override (an empty one when it has none) is
// changed, every override of the line is removed and the changed one appended last, the others
// keeping their order. Unless `keepEmpty`, an override left empty is not appended.
void write(Captions& captions, const Uuid& line, const std::function<void(CaptionLine&)>& change, bool keepEmpty);

// The texts a line is broken into: each trimmed of spaces and tabs (not line breaks), the empty
// ones dropped.
std::vector<std::string> pieceTexts(const std::vector<std::string>& texts);

// Breaks a line into one bare piece per text when there are two or more, else joins it (no
// pieces); every other field of the override stays.
void breakInto(CaptionLine& line, const std::vector<std::string>& texts);

// Clears the line's own times and the times of its pieces, keeping the pieces' texts and marks.
void resetTiming(CaptionLine& line);

// Whether a line may be given its own times: both finite and at least 0.1 s apart.
bool timesFit(double start, double end);

// Whether piece meets fit the pieces: one fewer than the texts, in ascending order, each finite
// and strictly between 0.02 and 0.98.
bool meetsFit(std::size_t texts, const std::vector<double>& meets);

// Times the pieces: pieces that match the texts in number stay as they are, otherwise they are
// made again from the texts; piece i then ends at meets[i] and the last has no end.
void retime(CaptionLine& line, const std::vector<std::string>& texts, const std::vector<double>& meets);

}  // namespace tarvi::CaptionLineEdits
