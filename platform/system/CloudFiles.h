#pragma once

#include <memory>

#include "platform/system/Files.h"

namespace tarvi {

// Whether a file synced by a cloud drive has its current contents on this computer, and asking
// for them. Linux has no such drive service, so the standing implementation finds every file
// here and starts nothing; tests put in their own to drive the waiting paths.
class CloudFiles {
public:
    virtual ~CloudFiles() = default;
    // False only for a cloud file whose current contents are not on this computer.
    virtual bool here(const Path& file) const = 0;
    // Asks for a file's contents; failures are ignored.
    virtual void startDownload(const Path& file) const = 0;

    // The implementation in use. Thread-safe.
    static std::shared_ptr<const CloudFiles> current();
    // Puts in another implementation (nullptr restores the standing one).
    static void use(std::shared_ptr<const CloudFiles> files);
};

}  // namespace tarvi
