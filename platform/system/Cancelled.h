#pragma once

#include "platform/system/UserError.h"

namespace tarvi {

// The caller asked the work to stop (its std::stop_token was triggered) before it was done.
// Operations that notice it throw this instead of returning a partial result.
class Cancelled : public UserError {
public:
    Cancelled() : UserError("The work was cancelled.") {}
    std::string debugDescription() const override { return "Cancelled()"; }
};

}  // namespace tarvi
