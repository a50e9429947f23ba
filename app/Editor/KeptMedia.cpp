#include "app/Editor/KeptMedia.h"

#include "core/Playbooks/Playbooks.h"
#include "platform/system/Folders.h"
#include "platform/system/FreeNames.h"
#include "platform/system/OwnFolders.h"
#include "platform/system/UserError.h"

namespace tarvi::KeptMedia {

namespace {

// A hidden copy of the chosen file inside the package's folder, made on first need and removed
// unless it was moved into place.
class HiddenCopy {
public:
    HiddenCopy(const Path& file, const Path& package, const Path& folder)
        : file_(file), package_(package), folder_(folder) {}
    HiddenCopy(const HiddenCopy&) = delete;
    HiddenCopy& operator=(const HiddenCopy&) = delete;
    ~HiddenCopy() {
        if (path_) Folders::removeQuietly(*path_);
    }

    // Moves the copy to `target` when nothing is there; false, keeping the copy, when something is.
    bool moveTo(const Path& target) {
        if (!path_) {
            const Path path = Folders::siblingTemporary(OwnFolders::made(package_, folder_) / file_.filename());
            Files::copyNew(file_, path);
            path_ = path;
        }
        if (!Folders::moveIfAbsent(*path_, target)) return false;
        path_.reset();
        return true;
    }

private:
    Path file_;
    Path package_;
    // Inside the package: "media/sounds".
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

    const Path inPackage = Path("media") / folder;
    const Path target = *package / inPackage;
    const std::string name = file.filename().string();
    HiddenCopy copy(file, *package, inPackage);
    // A name is taken only while it is free, so a copy never replaces a file that appeared there
    // meanwhile; what stands under a name is compared before the next number is tried.
    const auto number = FreeNames::first([&](int n) {
        const Path place = target / numbered(name, n);
        return (!Files::exists(place) && copy.moveTo(place)) || Files::sameContents(place, file);
    });
    if (!number) throw UserError("“" + name + "” could not be kept: every name for it in the project is taken.");
    return "media/" + std::string(folder) + "/" + numbered(name, *number);
}

}  // namespace tarvi::KeptMedia
