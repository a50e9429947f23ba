/*
 * Writes a video's look and the shots, overlays, sound cues and mix inside it as JSON, and reads
 * them back. The look's coders are the entry point and pass each list element or nested record to
 * the coder for its type; captions and moves have theirs elsewhere. Reading a look fills in a
 * default one key by key, whereas the records inside it are built in one expression from required
 * and optional keys. Encoder and decoder share key names only by spelling, so both have to change
 * together.
 */
#include "core/Format/LookJson.h"

#include "core/Format/CaptionsJson.h"
#include "core/Format/MoveJson.h"
#include "core/Format/RecordCoding.h"
#include "platform/json/Json.h"

namespace tarvi {

namespace {

// Wraps the reader's member function as a free one, so that it can be passed to reader.optional as
// the decoder for both shot and overlay values.
std::map<std::string, std::string> decodeValues(const json::Reader& reader) { return reader.stringMap(); }

}  // namespace

json::Value encode(const Look& look) {
    json::Value out = json::Value::object();
    out["shots"] = encodeList(look.shots);
    out["captions"] = encode(look.captions);
    out["overlays"] = encodeList(look.overlays);
    // Sounds and music hold the same type of cue and a cue does not say which list it belongs to,
    // so the key alone keeps the two apart.
    out["sounds"] = encodeList(look.sounds);
    out["music"] = encodeList(look.music);
    json::putOptional(out, "mix", look.mix, [](const Mix& mix) { return encode(mix); });
    return out;
}

Look decodeLook(const json::Reader& reader) {
    // Starting from a default look is what makes the keys lenient: a branch that is not taken
    // leaves its field untouched.
    Look look;
    // Called without a decoder, optional gives a nested reader when the key has a value, and the
    // list is decoded from that. A key that is there is thus still read strictly, element by
    // element.
    if (auto shots = reader.optional("shots")) look.shots = shots->list(decodeShot);
    if (auto captions = reader.optional("captions")) look.captions = decodeCaptions(*captions);
    if (auto overlays = reader.optional("overlays")) look.overlays = overlays->list(decodeOverlay);
    if (auto sounds = reader.optional("sounds")) look.sounds = sounds->list(decodeSoundCue);
    if (auto music = reader.optional("music")) look.music = music->list(decodeSoundCue);
    // Needs no branch like those above, because an absent mix is already the field's default.
    look.mix = reader.optional("mix", decodeMix);
    return look;
}

// The layout is stored as the raw value of its enum, so changing a raw value changes what existing
// records mean. The fields from focus on are left out when absent, which keeps a shot that never
// set them distinct from one that set them to a default.
json::Value encode(const Shot& shot) {
    json::Value out = json::Value::object();
    out["id"] = json::uuid(shot.id);
    out["source"] = json::uuid(shot.source);
    out["at"] = json::number(shot.at);
    out["layout"] = rawValue(shot.layout);
    out["zoom"] = json::number(shot.zoom);
    json::putOptional(out, "focus", shot.focus);
    json::putOptional(out, "move", shot.move);
    json::putOptional(out, "ease", shot.ease);
    json::putOptional(out, "split", shot.split);
    json::putOptional(out, "transition", shot.transition);
    json::putOptional(out, "playbook", shot.playbook);
    json::putOptional(out, "version", shot.version);
    json::putOptional(out, "values", shot.values, json::stringMap);
    return out;
}

// Id, source, time, layout and zoom are required here even though the look around the shot is
// lenient: a shots list may be missing, but a shot in it may not be partial.
Shot decodeShot(const json::Reader& reader) {
    return Shot{
        .id = reader["id"].uuid(),
        .source = reader["source"].uuid(),
        .at = reader["at"].number(),
        .layout = decodeRawValue<Shot::Layout>(reader["layout"]),
        .zoom = reader["zoom"].number(),
        .focus = reader.optionalNumber("focus"),
        .move = reader.optionalString("move"),
        .ease = reader.optionalString("ease"),
        .split = reader.optionalNumber("split"),
        .transition = reader.optionalString("transition"),
        .playbook = reader.optionalString("playbook"),
        .version = reader.optionalInteger("version"),
        .values = reader.optional("values", decodeValues),
    };
}

json::Value encode(const Overlay& overlay) {
    json::Value out = json::Value::object();
    out["id"] = json::uuid(overlay.id);
    out["playbook"] = overlay.playbook;
    out["version"] = overlay.version;
    out["source"] = json::uuid(overlay.source);
    out["at"] = json::number(overlay.at);
    out["length"] = json::number(overlay.length);
    json::putOptional(out, "stretch", overlay.stretch);
    json::putOptional(out, "values", overlay.values, json::stringMap);
    json::putOptional(out, "mute", overlay.mute);
    // The lambda names the Move overload of encode, which the overloaded name alone would leave
    // open.
    json::putOptional(out, "move", overlay.move, [](const Move& move) { return encode(move); });
    return out;
}

// The initialisers follow the declaration order of Overlay, as the language demands. Leaving out
// the id would compile and give the overlay a new random id on each read.
Overlay decodeOverlay(const json::Reader& reader) {
    return Overlay{
        .id = reader["id"].uuid(),
        .playbook = reader["playbook"].string(),
        .version = reader["version"].integer(),
        .source = reader["source"].uuid(),
        .at = reader["at"].number(),
        .length = reader["length"].number(),
        .stretch = reader.optionalBoolean("stretch"),
        .values = reader.optional("values", decodeValues),
        .mute = reader.optionalBoolean("mute"),
        .move = reader.optional("move", decodeMove),
    };
}

// Serves the look's sounds and its music alike, so a key added here appears in both lists.
json::Value encode(const SoundCue& cue) {
    json::Value out = json::Value::object();
    out["id"] = json::uuid(cue.id);
    out["file"] = cue.file;
    out["source"] = json::uuid(cue.source);
    out["at"] = json::number(cue.at);
    json::putOptional(out, "volume", cue.volume);
    json::putOptional(out, "from", cue.from);
    json::putOptional(out, "length", cue.length);
    json::putOptional(out, "skip", cue.skip);
    json::putOptional(out, "muted", cue.muted);
    return out;
}

SoundCue decodeSoundCue(const json::Reader& reader) {
    return SoundCue{
        .id = reader["id"].uuid(),
        .file = reader["file"].string(),
        .source = reader["source"].uuid(),
        .at = reader["at"].number(),
        .volume = reader.optionalNumber("volume"),
        .from = reader.optionalString("from"),
        .length = reader.optionalNumber("length"),
        .skip = reader.optionalNumber("skip"),
        .muted = reader.optionalBoolean("muted"),
    };
}

// No key is required, so a mix with nothing set is written as {} and reads back as a present mix.
// It stays distinct from a look without a mix, which has no "mix" key.
json::Value encode(const Mix& mix) {
    json::Value out = json::Value::object();
    json::putOptional(out, "video", mix.video);
    json::putOptional(out, "overlays", mix.overlays);
    json::putOptional(out, "sounds", mix.sounds);
    json::putOptional(out, "music", mix.music);
    json::putOptional(out, "duck", mix.duck);
    // Muted lanes are written as raw enum values, one for each entry, and decodeMix turns them
    // back with decodeRawValue.
    json::putOptional(out, "muted", mix.muted, [](const std::vector<Monitoring::Lane>& lanes) {
        return json::array(lanes, [](Monitoring::Lane lane) { return json::Value(rawValue(lane)); });
    });
    return out;
}

Mix decodeMix(const json::Reader& reader) {
    return Mix{
        .video = reader.optionalNumber("video"),
        .overlays = reader.optionalNumber("overlays"),
        .sounds = reader.optionalNumber("sounds"),
        .music = reader.optionalNumber("music"),
        .duck = reader.optionalNumber("duck"),
        .muted = reader.optional("muted",
                                 [](const json::Reader& lanes) { return lanes.list(decodeRawValue<Monitoring::Lane>); }),
    };
}

}  // namespace tarvi
