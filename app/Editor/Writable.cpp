#include "app/Editor/Writable.h"

#include "core/Format/CaptionStyleJson.h"
#include "core/Format/FramingJson.h"
#include "core/Format/LookJson.h"
#include "platform/json/Json.h"

namespace tarvi {

namespace {
// The record's own writer is the judge, so that no field is forgotten here.
template <class Record>
bool encodes(const Record& record) {
    try {
        encode(record);
        return true;
    } catch (const json::EncodeError&) {
        return false;
    }
}
}  // namespace

bool writable(const Look& look) { return encodes(look); }
bool writable(const Framing& framing) { return encodes(framing); }
bool writable(const CaptionStyle& style) { return encodes(style); }

}  // namespace tarvi
