/*
 * Builds the two texts of a ProjectError: the user's sentence, composed once at construction and
 * handed to UserError, and a debugging text composed on each call from the stored kind and path.
 */
#include "core/Format/ProjectError.h"

namespace tarvi {

namespace {

std::string messageFor(ProjectError::Kind kind, const Path& package) {
    const std::string name = "“" + Files::lastComponent(package) + "”";
    switch (kind) {
        case ProjectError::Kind::damaged: return name + " could not be opened. It is damaged or is not a Tarvi project.";
        case ProjectError::Kind::newer:
            return name + " was made by a newer version of Tarvi. Update Tarvi to open it.";
        case ProjectError::Kind::exists: return name + " is already there.";
    }
    // Both switches leave out a default, so a compiler that warns about unhandled enumerators
    // points here when a kind is added.
    return name;
}

const char* caseName(ProjectError::Kind kind) {
    switch (kind) {
        case ProjectError::Kind::damaged: return "damaged";
        case ProjectError::Kind::newer: return "newer";
        case ProjectError::Kind::exists: return "exists";
    }
    return "";
}

}  // namespace

// The base class is initialised before the members, so messageFor still reads the whole path
// before it is moved into package_.
ProjectError::ProjectError(Kind kind, Path package)
    : UserError(messageFor(kind, package)), kind_(kind), package_(std::move(package)) {}

std::string ProjectError::debugDescription() const {
    return std::string("ProjectError.") + caseName(kind_) + "(\"" + package_.string() + "\")";
}

}  // namespace tarvi
