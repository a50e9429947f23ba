#include "platform/sound/HeardTime.h"

#include <algorithm>

namespace tarvi {

void HeardTime::start(double now, bool server) {
    heard_ = 0;
    lastAt_ = now;
    lastServer_.reset();
    if (server)
        join(now);
    else
        goByClock(now);
}

void HeardTime::join(double now) {
    byClock_ = false;
    anchorHeard_ = heard_;
    anchorAt_ = now;
    lastServer_.reset();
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
        // The server moves its account on, towards the time or past it, or played all it had:
        // the time is the server's to hold. A device with a long latency counts down to the
        // run's first sound for as long as that latency, its account moving all the while; one
        // that plays none of what it holds holds the time the slack at most.
        const bool movesOn = lastServer_ && *server > *lastServer_;
        if (*server > heard_ || movesOn || drained) {
            heard_ = std::max(heard_, *server);
            anchorHeard_ = heard_;
            anchorAt_ = now;
        }
        lastServer_ = server;
    }
    const double least = anchorHeard_ + std::max(0.0, now - anchorAt_ - kStallSlack);
    if (least > heard_) {
        heard_ = least;
        goByClock(now);
    }
    return heard_;
}

}  // namespace tarvi
