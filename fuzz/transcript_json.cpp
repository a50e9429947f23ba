// A transcript file of a project package; what decodes must survive a write and a read.
#include "core/Format/TranscriptJson.h"
#include "fuzz/FuzzInput.h"
#include "platform/json/Json.h"

using namespace tarvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::refusingWithUserError([&] {
        const auto document = json::parse(fuzz::text(data, size));
        const Transcript transcript = decodeTranscript(json::Reader(document));
        const auto written = json::parse(json::dump(encode(transcript), json::Style::pretty));
        fuzz::require(decodeTranscript(json::Reader(written)) == transcript);
    });
    return 0;
}
