#include "app/Editor/KeptMedia.h"

#include "core/Playbooks/Playbooks.h"
#include "platform/system/Folders.h"

namespace tarvi::KeptMedia {

namespace {

// A hidden copy of the chosen file inside the target folder, made on first need and removed
// unless it was moved into place.
class HiddenCopy {
public:
    HiddenCopy(const Path& file, const Path& folder) : file_(file), folder_(folder) {}
    HiddenCopy(const HiddenCopy&) = delete;
    HiddenCopy& operator=(const HiddenCopy&) = delete;
    ~HiddenCopy() {
        if (path_) Folders::removeQuietly(*path_);
    }

    // Moves the copy to `target` when nothing is there; false, keeping the copy, when something is.
    bool moveTo(const Path& target) {
        if (!path_) {
            Files::makeFolders(folder_);
            const Path path = Folders::siblingTemporary(folder_ / file_.filename());
            Files::copyNew(file_, path);
            path_ = path;
        }
        if (!Folders::moveIfAbsent(*path_, target)) return false;
        path_.reset();
        return true;
    }

private:
    Path file_;
    Path folder_;
    std::optional<Path> path_;
};

}  // namespace

std::string numbered(const std::string& name, int n) {
    if (n <= 1) return name;
    const Path path(name);
    return path.stem().string() + " " + std::to_string(n) + path.extension().string();
}

std::string keep(const std::optional<Path>& package, std::string_view folder, const Path& file) {
    if (!package) return std::filesystem::absolute(file).string();
    Playbooks::ready({file});

    const Path target = *package / "media" / folder;
    const std::string name = file.filename().string();
    HiddenCopy copy(file, target);
    // A name is taken only while it is free, so a copy never replaces a file that appeared there
    // meanwhile; what stands under a name is compared before the next number is tried.
    for (int n = 1;; ++n) {
        const std::string candidate = numbered(name, n);
        const Path place = target / candidate;
        if ((!Files::exists(place) && copy.moveTo(place)) || Files::sameContents(place, file))
            return "media/" + std::string(folder) + "/" + candidate;
    }
}

}  // namespace tarvi::KeptMedia
