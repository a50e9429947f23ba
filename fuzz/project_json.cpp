// project.json as ProjectPackage::read decodes it; what decodes must survive a write and a read.
#include "core/Format/ProjectJson.h"
#include "fuzz/FuzzInput.h"

using namespace tarvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::decodesAndRoundTrips(fuzz::text(data, size), decodeProject);
    return 0;
}
