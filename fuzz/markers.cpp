// The marker file written beside a stream recording: any text gives a list of finite times.
#include <cmath>

#include "core/Intake/Markers.h"
#include "fuzz/FuzzInput.h"

using namespace tarvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const double time : Markers::parse(fuzz::text(data, size))) fuzz::require(std::isfinite(time));
    return 0;
}
