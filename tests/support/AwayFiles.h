#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/system/CloudFiles.h"

namespace tarvi {

// Cloud files where the files of the given names are away; asking for one is recorded.
class AwayFiles final : public CloudFiles {
public:
    explicit AwayFiles(std::set<std::string> names) : names_(std::move(names)) {}
    bool here(const Path& file) const override { return !names_.contains(file.filename().string()); }
    void startDownload(const Path& file) const override { asked.push_back(file); }
    mutable std::vector<Path> asked;

private:
    std::set<std::string> names_;
};

}  // namespace tarvi
