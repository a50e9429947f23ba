/*
 * Lowers the file size limit with SIGXFSZ already ignored, and restores the limit before the
 * signal's handler.
 */
#include "support/FileSizeLimit.h"

#include <csignal>

namespace tarvi {

FileSizeLimit::FileSizeLimit(rlim_t bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // The hard limit stays, since an unprivileged process could not raise it again.
    const rlimit limit{.rlim_cur = bytes, .rlim_max = old_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
}

}  // namespace tarvi
