#include "support/Script.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace tarvi {

std::filesystem::path writeScript(const std::filesystem::path& path, std::string_view body) {
    // Written under another name and renamed, so that no one can run a half-written script
    // (running a file still open for writing fails with "text file busy").
    const auto partial = path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << "#!/bin/sh\n" << body;
        if (!out) throw std::runtime_error("cannot write " + partial);
    }
    std::filesystem::permissions(partial, std::filesystem::perms::owner_all);
    std::filesystem::rename(partial, path);
    return path;
}

}  // namespace tarvi
