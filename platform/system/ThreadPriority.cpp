#include "platform/system/ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tarvi::ThreadPriority {

namespace {

// On Linux each thread has its own niceness, set through its own id.
id_t thisThread() { return static_cast<id_t>(::syscall(SYS_gettid)); }

constexpr int kLeastPriority = 19;

}  // namespace

void runBehindPacedWork() {
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, thisThread());
    if (now == -1 && errno != 0) return;
    ::setpriority(PRIO_PROCESS, thisThread(), std::min(now + kBehind, kLeastPriority));
}

int niceness() { return ::getpriority(PRIO_PROCESS, thisThread()); }

}  // namespace tarvi::ThreadPriority
