/*
 * Doubles the wait at each try: 0.1, 0.2, up to 12.8, then 15 s.
 */
#include "platform/sound/RetryDelays.h"

#include <algorithm>

namespace tarvi {

double RetryDelays::next() {
    const double delay = next_;
    next_ = std::min(2 * next_, kLongest);
    return delay;
}

}  // namespace tarvi
