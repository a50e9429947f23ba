/*
 * Builds the message a person reads when a movie cannot be written, and a debug text that gives
 * the whole path.
 */
#include "platform/media/MovieError.h"

namespace tarvi {

MovieError::MovieError(std::filesystem::path file, std::string detail)
    : UserError("“" + file.filename().string() + "” could not be written: " + detail + "."),
      file_(std::move(file)),
      detail_(std::move(detail)) {}

std::string MovieError::debugDescription() const {
    return "MovieError(file: \"" + file_.string() + "\", detail: \"" + detail_ + "\")";
}

}  // namespace tarvi
