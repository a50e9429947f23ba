#pragma once

#include <functional>

namespace tarvi {

// What a sheet shown over a project window calls to close itself; by default it does nothing.
struct CloseSheet {
    std::function<void()> action = [] {};
    void operator()() const { action(); }
};

}  // namespace tarvi
