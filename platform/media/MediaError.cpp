/*
 * Builds the sentence a user reads from the file's last path component alone, while the debugging
 * text keeps the whole path.
 */
#include "platform/media/MediaError.h"

namespace tarvi {

MediaError::MediaError(std::filesystem::path file, std::string detail)
    : UserError("“" + file.filename().string() + "” could not be read: " + detail + "."),
      file_(std::move(file)),
      detail_(std::move(detail)) {}

std::string MediaError::debugDescription() const {
    return "MediaError(file: \"" + file_.string() + "\", detail: \"" + detail_ + "\")";
}

}  // namespace tarvi
