#pragma once

#include "core/Format/Look.h"
#include "platform/json/JsonReader.h"

namespace tarvi {

// Reads leniently: each of the six keys may be missing or null and then keeps its default, so {}
// reads as Look(); a present value of the wrong type still fails. Writes the five lists and the
// captions always, "mix" only when present.
json::Value encode(const Look& look);
Look decodeLook(const json::Reader& reader);

json::Value encode(const Shot& shot);
Shot decodeShot(const json::Reader& reader);

json::Value encode(const Overlay& overlay);
Overlay decodeOverlay(const json::Reader& reader);

json::Value encode(const SoundCue& cue);
SoundCue decodeSoundCue(const json::Reader& reader);

json::Value encode(const Mix& mix);
Mix decodeMix(const json::Reader& reader);

}  // namespace tarvi
