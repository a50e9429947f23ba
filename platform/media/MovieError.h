#pragma once

#include <filesystem>
#include <string>

#include "platform/system/UserError.h"

namespace tarvi {

// A movie could not be written. The message names the file; the detail (FFmpeg's reason) follows.
class MovieError : public UserError {
public:
    MovieError(std::filesystem::path file, std::string detail);
    std::string debugDescription() const override;

private:
    std::filesystem::path file_;
    std::string detail_;
};

}  // namespace tarvi
