#pragma once

// The process's standard error kept while this lasts, for a benchmark that counts what the
// program says there; put back, and what was kept written to it, when it ends.

#include <string>
#include <string_view>

#include "platform/system/FileDescriptor.h"

namespace tarvi::bench {

// Main thread only; other threads may write to standard error meanwhile.
class CapturedStderr {
public:
    CapturedStderr();
    ~CapturedStderr();
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    // Whether standard error is being kept.
    bool capturing() const { return kept_.valid() && saved_.valid(); }
    // What was written to standard error so far.
    std::string text() const;
    // How many of its lines hold `words`.
    int linesWith(std::string_view words) const;

private:
    FileDescriptor kept_;
    FileDescriptor saved_;
};

}  // namespace tarvi::bench
