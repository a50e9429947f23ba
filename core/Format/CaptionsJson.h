#pragma once

#include "core/Format/Captions.h"
#include "platform/json/JsonReader.h"

namespace tarvi {

// "on" and "lines" are required (the default on = true applies only in code).
json::Value encode(const Captions& captions);
Captions decodeCaptions(const json::Reader& reader);

json::Value encode(const CaptionLine& line);
CaptionLine decodeCaptionLine(const json::Reader& reader);

json::Value encode(const CaptionLine::Piece& piece);
CaptionLine::Piece decodeCaptionPiece(const json::Reader& reader);

}  // namespace tarvi
