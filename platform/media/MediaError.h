#pragma once

#include <filesystem>
#include <string>

#include "platform/system/UserError.h"

namespace tarvi {

// A media file could not be opened, probed or decoded. The message names the file; the detail
// (FFmpeg's reason, or what the file lacks) follows it.
class MediaError : public UserError {
public:
    MediaError(std::filesystem::path file, std::string detail);
    const std::filesystem::path& file() const { return file_; }
    const std::string& detail() const { return detail_; }
    std::string debugDescription() const override;

private:
    std::filesystem::path file_;
    std::string detail_;
};

}  // namespace tarvi
