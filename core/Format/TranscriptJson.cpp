/*
 * Codes a transcript as an object of two lists, and each line and note as an object of its own.
 * decodeTranscript hands decodeLine and decodeNote to the reader's list() to make the elements.
 * Nothing here sorts the lists or checks that a start lies before its end.
 */
#include "core/Format/TranscriptJson.h"

#include "core/Format/RecordCoding.h"

namespace tarvi {

json::Value encode(const Transcript& transcript) {
    json::Value out = json::Value::object();
    out["lines"] = encodeList(transcript.lines);
    out["notes"] = encodeList(transcript.notes);
    return out;
}

Transcript decodeTranscript(const json::Reader& reader) {
    return Transcript{
        .lines = reader["lines"].list(decodeLine),
        .notes = reader["notes"].list(decodeNote),
    };
}

json::Value encode(const Line& line) {
    json::Value out = json::Value::object();
    out["id"] = json::uuid(line.id);
    out["start"] = json::number(line.start);
    out["end"] = json::number(line.end);
    out["text"] = line.text;
    // Passed on as an optional and not folded into a bool: absent and false mean the same but
    // compare unequal, so folding them would make a line differ from the one it was read from.
    json::putOptional(out, "gone", line.gone);
    return out;
}

Line decodeLine(const json::Reader& reader) {
    return Line{
        .id = reader["id"].uuid(),
        .start = reader["start"].number(),
        .end = reader["end"].number(),
        .text = reader["text"].string(),
        .gone = reader.optionalBoolean("gone"),
    };
}

json::Value encode(const Note& note) {
    json::Value out = json::Value::object();
    out["id"] = json::uuid(note.id);
    out["start"] = json::number(note.start);
    out["end"] = json::number(note.end);
    out["text"] = note.text;
    return out;
}

Note decodeNote(const json::Reader& reader) {
    return Note{
        .id = reader["id"].uuid(),
        .start = reader["start"].number(),
        .end = reader["end"].number(),
        .text = reader["text"].string(),
    };
}

}  // namespace tarvi
