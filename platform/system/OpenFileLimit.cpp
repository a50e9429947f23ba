/*
 * Lifts the soft limit no further than the hard one, which needs no privileges.
 */
#include "platform/system/OpenFileLimit.h"

#include <sys/resource.h>

namespace tarvi {

void raiseOpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace tarvi
