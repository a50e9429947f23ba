// undo.json as the package's history reads it: any content gives a history, never a failure.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "core/History/PackageHistory.h"
#include "fuzz/FuzzInput.h"

using namespace tarvi;

namespace {

// The package folder the input is written into, made once and removed when the run ends.
class Package {
public:
    Package() {
        std::string name = (std::filesystem::temp_directory_path() / "tarvi-fuzz-XXXXXX").string();
        fuzz::require(::mkdtemp(name.data()) != nullptr);
        path_ = name;
    }
    ~Package() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const Path& path() const { return path_; }

private:
    Path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Package package;
    std::ofstream(package.path() / "undo.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    ProjectPackage::readHistory(package.path());
    return 0;
}
