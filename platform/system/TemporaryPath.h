#pragma once

#include <filesystem>

namespace tarvi {

// Owns a file path for the length of a scope and removes whatever file is there when the scope
// ends, on every path out of it. Nothing at the path is fine; a failure to remove is ignored.
class TemporaryPath {
public:
    explicit TemporaryPath(std::filesystem::path path) : path_(std::move(path)) {}
    TemporaryPath(const TemporaryPath&) = delete;
    TemporaryPath& operator=(const TemporaryPath&) = delete;
    ~TemporaryPath() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tarvi
