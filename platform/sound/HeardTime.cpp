#include "platform/sound/HeardTime.h"

#include <algorithm>

namespace tarvi {

void HeardTime::start(double now, bool server) {
    heard_ = 0;
    lastAt_ = now;
    if (server)
        join(now);
    else
        goByClock(now);
}

void HeardTime::join(double now) {
    byClock_ = false;
    anchorHeard_ = heard_;
    anchorAt_ = now;
}

void HeardTime::leave() {
    if (!byClock_) goByClock(lastAt_);
}

void HeardTime::goByClock(double from) {
    byClock_ = true;
    anchorHeard_ = heard_;
    anchorAt_ = from;
}

double HeardTime::at(double now, std::optional<double> server, bool drained) {
    lastAt_ = std::max(lastAt_, now);
    if (byClock_) {
        heard_ = std::max(heard_, anchorHeard_ + std::max(0.0, now - anchorAt_));
        return heard_;
    }
    if (server) {
        // The server moves the time on, or played all it had: the time is the server's to hold.
        // One that plays none of what it holds, or whose sound is still on its way, holds it the
        // slack at most.
        if (*server > heard_ || drained) {
            heard_ = std::max(heard_, *server);
            anchorHeard_ = heard_;
            anchorAt_ = now;
        }
    }
    const double least = anchorHeard_ + std::max(0.0, now - anchorAt_ - kStallSlack);
    if (least > heard_) {
        heard_ = least;
        goByClock(now);
    }
    return heard_;
}

}  // namespace tarvi
