#pragma once

#include <filesystem>
#include <vector>

namespace tarvi {

// Makes a folder and the folders under it read-only for as long as it lives, for the user running
// the tests: by their mode bits, and where those do not stop the user (root) by marking them
// immutable. Leaves them writable again at the end. `held()` tells whether it worked here.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::filesystem::path& folder);
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    ~ReadOnlyFolder();

    // Whether a file made in the folder is refused now.
    bool held() const;

private:
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> folders_;
    bool immutable_ = false;
};

}  // namespace tarvi
