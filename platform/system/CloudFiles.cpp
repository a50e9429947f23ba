/*
 * Holds one implementation for the whole process behind a mutex and hands it out as a shared
 * pointer, so a caller can go on using the one it got after use() puts in another.
 */
#include "platform/system/CloudFiles.h"

#include <mutex>

namespace tarvi {

namespace {

class LocalFiles final : public CloudFiles {
public:
    bool here(const Path&) const override { return true; }
    void startDownload(const Path&) const override {}
};

std::mutex mutex;

// Call with the mutex held: it returns a reference to the shared pointer itself.
std::shared_ptr<const CloudFiles>& installed() {
    static std::shared_ptr<const CloudFiles> files = std::make_shared<LocalFiles>();
    return files;
}

}  // namespace

std::shared_ptr<const CloudFiles> CloudFiles::current() {
    std::lock_guard lock(mutex);
    return installed();
}

void CloudFiles::use(std::shared_ptr<const CloudFiles> files) {
    std::lock_guard lock(mutex);
    installed() = files ? std::move(files) : std::make_shared<LocalFiles>();
}

}  // namespace tarvi
