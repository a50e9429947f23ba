#pragma once

#include "platform/system/UserError.h"

namespace tarvi {

// The failure of a command-line mode, carrying the one line the user reads.
class HeadlessError : public UserError {
public:
    explicit HeadlessError(const std::string& message) : UserError(message) {}
    std::string debugDescription() const override { return std::string("HeadlessError(message: \"") + what() + "\")"; }
};

}  // namespace tarvi
