// A transcript file of a project package; what decodes must survive a write and a read.
#include "core/Format/TranscriptJson.h"
#include "fuzz/FuzzInput.h"

using namespace tarvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::decodesAndRoundTrips(fuzz::text(data, size), decodeTranscript);
    return 0;
}
