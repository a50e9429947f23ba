#pragma once

#include <string>

#include "platform/system/UserError.h"

namespace tarvi {

// A failure the user reads, carrying the whole finished message (possibly several lines). The
// code that throws it decides every word; nobody adds a prefix on the way.
class Problem : public UserError {
public:
    explicit Problem(const std::string& message) : UserError(message) {}
    std::string message() const { return what(); }
    bool operator==(const Problem& other) const { return message() == other.message(); }
    std::string debugDescription() const override { return "Problem(message: \"" + message() + "\")"; }
};

}  // namespace tarvi
