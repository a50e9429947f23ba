// project.json as ProjectPackage::read decodes it; what decodes must survive a write and a read.
#include "core/Format/ProjectJson.h"
#include "fuzz/FuzzInput.h"
#include "platform/json/Json.h"

using namespace tarvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::refusingWithUserError([&] {
        const auto document = json::parse(fuzz::text(data, size));
        const Project project = decodeProject(json::Reader(document));
        const auto written = json::parse(json::dump(encode(project), json::Style::pretty));
        fuzz::require(decodeProject(json::Reader(written)) == project);
    });
    return 0;
}
