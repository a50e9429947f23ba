/*
 * Maps captions to and from JSON in three nested levels: the captions, their line overrides and
 * the pieces of a line. Each level has an encode and a decode function that must agree on keys,
 * and the upper levels hand their lists to the level below. Optional fields go through putOptional
 * and the reader's optional calls, so an unset field stays distinct from one set to false or to an
 * empty list.
 */
#include "core/Format/CaptionsJson.h"

#include "core/Format/CaptionStyleJson.h"
#include "core/Format/MoveJson.h"
#include "core/Format/RecordCoding.h"
#include "platform/json/Json.h"

namespace tarvi {

namespace {

json::Value encodeStress(const std::vector<std::int64_t>& stress) {
    return json::array(stress, [](std::int64_t index) { return json::Value(index); });
}

// Indexes are taken as they come; their range is not checked against the caption's words, which
// are not known here.
std::vector<std::int64_t> decodeStress(const json::Reader& reader) {
    return reader.list([](const json::Reader& index) { return index.integer(); });
}

// Gives the overloaded encode a single name, so that it can be passed to putOptional as a
// function.
json::Value encodeMove(const Move& move) { return encode(move); }

}  // namespace

json::Value encode(const Captions& captions) {
    json::Value out = json::Value::object();
    out["on"] = captions.on;
    json::putOptional(out, "style", captions.style, [](const CaptionStyle& style) { return encode(style); });
    // Written even when empty, because decodeCaptions reads "lines" as a required key.
    out["lines"] = encodeList(captions.lines);
    return out;
}

Captions decodeCaptions(const json::Reader& reader) {
    return Captions{
        .on = reader["on"].boolean(),
        .style = reader.optional("style", decodeCaptionStyle),
        .lines = reader["lines"].list(decodeCaptionLine),
    };
}

json::Value encode(const CaptionLine& line) {
    json::Value out = json::Value::object();
    out["line"] = json::uuid(line.line);
    // The element type is spelled out because a template's name alone does not say which function
    // to pass.
    json::putOptional(out, "pieces", line.pieces, encodeList<CaptionLine::Piece>);
    json::putOptional(out, "big", line.big);
    json::putOptional(out, "hidden", line.hidden);
    json::putOptional(out, "stress", line.stress, encodeStress);
    json::putOptional(out, "move", line.move, encodeMove);
    json::putOptional(out, "start", line.start);
    json::putOptional(out, "end", line.end);
    return out;
}

CaptionLine decodeCaptionLine(const json::Reader& reader) {
    // Only "line" is required. Start and end are read independently, so an override may carry just
    // one of them, and their order is not checked here.
    return CaptionLine{
        .line = reader["line"].uuid(),
        .pieces = reader.optional("pieces", [](const json::Reader& pieces) { return pieces.list(decodeCaptionPiece); }),
        .big = reader.optionalBoolean("big"),
        .hidden = reader.optionalBoolean("hidden"),
        .stress = reader.optional("stress", decodeStress),
        .move = reader.optional("move", decodeMove),
        .start = reader.optionalNumber("start"),
        .end = reader.optionalNumber("end"),
    };
}

json::Value encode(const CaptionLine::Piece& piece) {
    json::Value out = json::Value::object();
    out["text"] = piece.text;
    // Written for the last piece too when set, although it has no effect there, so a decoded piece
    // keeps its value when saved again.
    json::putOptional(out, "until", piece.until);
    json::putOptional(out, "big", piece.big);
    json::putOptional(out, "hidden", piece.hidden);
    json::putOptional(out, "stress", piece.stress, encodeStress);
    json::putOptional(out, "move", piece.move, encodeMove);
    return out;
}

CaptionLine::Piece decodeCaptionPiece(const json::Reader& reader) {
    return CaptionLine::Piece{
        .text = reader["text"].string(),
        .until = reader.optionalNumber("until"),
        .big = reader.optionalBoolean("big"),
        .hidden = reader.optionalBoolean("hidden"),
        .stress = reader.optional("stress", decodeStress),
        .move = reader.optional("move", decodeMove),
    };
}

}  // namespace tarvi
