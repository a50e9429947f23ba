#pragma once

#include "core/Picking/Samples.h"
#include "platform/json/JsonReader.h"

namespace tarvi::picking {

// All five keys are required and always written; the measures are arrays of whole numbers
// 0…255, the moves arrays of move names.
json::Value encode(const Samples& samples);
Samples decodeSamples(const json::Reader& reader);

}  // namespace tarvi::picking
