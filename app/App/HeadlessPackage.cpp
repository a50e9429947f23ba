#include "app/App/HeadlessPackage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/Format/ProjectPackage.h"
#include "platform/system/UserError.h"

namespace tarvi::HeadlessPackage {

Project read(const Path& package) {
    struct stat facts {};
    if (::stat(package.c_str(), &facts) != 0) throw FileError(package.string(), "opened", errno);
    // A package is a folder, read through; anything else is left to the package's reading.
    const int needed = S_ISDIR(facts.st_mode) ? R_OK | X_OK : R_OK;
    if (::access(package.c_str(), needed) != 0) throw FileError(package.string(), "opened", errno);
    return ProjectPackage::read(package);
}

}  // namespace tarvi::HeadlessPackage
