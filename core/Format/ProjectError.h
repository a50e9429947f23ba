#pragma once

#include <string>

#include "platform/system/Files.h"
#include "platform/system/UserError.h"

namespace tarvi {

// The failure of reading or creating a project package; its message names the package.
class ProjectError : public UserError {
public:
    enum class Kind {
        damaged,  // the package cannot be read or decoded
        newer,    // "project.json" names a format above the one this system writes
        exists,   // something is already at the place of a new package
    };

    ProjectError(Kind kind, Path package);

    Kind kind() const { return kind_; }
    const Path& package() const { return package_; }
    std::string debugDescription() const override;

    bool operator==(const ProjectError& other) const { return kind_ == other.kind_ && package_ == other.package_; }

private:
    Kind kind_;
    Path package_;
};

}  // namespace tarvi
