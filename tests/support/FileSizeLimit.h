#pragma once

#include <sys/resource.h>

namespace tarvi {

// Makes every write of this process past the first `bytes` of a file fail (EFBIG) while it
// lives, as a full disk would; even the superuser is held to it. The signal that would end the
// process at such a write is ignored meanwhile. Child processes started meanwhile inherit the limit.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit();

private:
    rlimit old_{};
    void (*oldHandler_)(int);
};

}  // namespace tarvi
