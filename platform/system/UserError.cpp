/*
 * Builds the two texts of an error: the sentence for the user, held by what(), and a raw form that
 * adds the type and fields.
 */
#include "platform/system/UserError.h"

#include <cstring>
#include <filesystem>

namespace tarvi {

std::string UserError::debugDescription() const { return std::string("UserError(message: \"") + what() + "\")"; }

namespace {
// Shows only the last component: "/a/clip.wav" is named as "clip.wav".
std::string fileMessage(const std::string& path, const std::string& action, const std::string& reason) {
    const auto name = std::filesystem::path(path).filename().string();
    return "“" + name + "” could not be " + action + ": " + reason + ".";
}
}  // namespace

FileError::FileError(std::string path, std::string action, int errorNumber)
    : FileError(std::move(path), std::move(action), errorNumber, std::strerror(errorNumber)) {}

// The base is built before the members, so fileMessage reads `path` before it is moved into path_.
FileError::FileError(std::string path, std::string action, int errorNumber, const std::string& reason)
    : UserError(fileMessage(path, action, reason)), path_(std::move(path)), errorNumber_(errorNumber) {}

std::string FileError::debugDescription() const {
    return "FileError(path: \"" + path_ + "\", errno: " + std::to_string(errorNumber_) + ", message: \"" + what() +
           "\")";
}

}  // namespace tarvi
