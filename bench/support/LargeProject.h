#pragma once

#include <filesystem>

#include "core/Format/Project.h"

namespace tarvi::bench {

// A large project, the same on every call: 200 sources of an hour each, 2,000 clips, 60,000
// transcript lines and 50 videos of 12 cuts with full looks. Made once, on first use.
const Project& largeProject();

// A fresh folder under the temporary folder, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tarvi::bench
