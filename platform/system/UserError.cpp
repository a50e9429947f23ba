#include "platform/system/UserError.h"

#include <cstring>
#include <filesystem>

namespace tarvi {

std::string UserError::debugDescription() const { return std::string("UserError(message: \"") + what() + "\")"; }

namespace {
std::string fileMessage(const std::string& path, const std::string& action, int errorNumber) {
    const auto name = std::filesystem::path(path).filename().string();
    return "“" + name + "” could not be " + action + ": " + std::strerror(errorNumber) + ".";
}
}  // namespace

FileError::FileError(std::string path, std::string action, int errorNumber)
    : UserError(fileMessage(path, action, errorNumber)), path_(std::move(path)), errorNumber_(errorNumber) {}

std::string FileError::debugDescription() const {
    return "FileError(path: \"" + path_ + "\", errno: " + std::to_string(errorNumber_) + ", message: \"" + what() +
           "\")";
}

}  // namespace tarvi
