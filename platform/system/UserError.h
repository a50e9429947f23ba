#pragma once

#include <stdexcept>
#include <string>

namespace tarvi {

// An error whose what() is a sentence meant for the user: the command line prints it after
// "error:", the editor shows it. Every failure the user can act on derives from it.
class UserError : public std::runtime_error {
public:
    explicit UserError(const std::string& message) : std::runtime_error(message) {}
    // The raw form printed for diagnosis: the error's type and its fields.
    virtual std::string debugDescription() const;
};

// A file or folder could not be read, written or made.
class FileError : public UserError {
public:
    FileError(std::string path, std::string action, int errorNumber);
    // The same, saying `reason` ("it is not a regular file") where the system's text of the error
    // number would not name the cause.
    FileError(std::string path, std::string action, int errorNumber, const std::string& reason);
    const std::string& path() const { return path_; }
    int errorNumber() const { return errorNumber_; }
    std::string debugDescription() const override;

private:
    std::string path_;
    int errorNumber_;
};

}  // namespace tarvi
