#include "platform/sound/HeardTime.h"

#include <algorithm>

#include "platform/sound/StreamReport.h"

namespace tarvi {

void HeardTime::start(double now, bool server) {
    heard_ = 0;
    lastAt_ = now;
    lastServer_.reset();
    startedAt_ = now;
    if (server)
        join(now);
    else
        goByClock(now);
}

double HeardTime::join(double now, double latency) {
    const double from = byClock_ && latency > 0 ? heard_ + std::min(latency, kLongestDeviceLatency) : heard_;
    byClock_ = false;
    anchorHeard_ = heard_;
    anchorAt_ = now;
    joinedHeard_ = heard_;
    lastServer_.reset();
    return from;
}

void HeardTime::leave() {
    if (!byClock_) goByClock(lastAt_);
}

void HeardTime::reported(double madeAt, bool sinkRuns) {
    reportedAt_ = madeAt;
    sinkRuns_ = sinkRuns;
}

bool HeardTime::deviceWakes(double now) const {
    // Until a slack's worth of the run is heard, the account may tell the first sound heard by a
    // report's age while the device still wakes.
    const bool firstHeard = heard_ >= joinedHeard_ + kStallSlack;
    // A report made before the run started is as good as none: the run's slack counts from its
    // start, after it.
    const bool answers = reportedAt_ && now - *reportedAt_ <= kStallSlack;
    return !firstHeard && answers && sinkRuns_;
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
    // A waking device holds the time from one report to the next, as long as the server answers
    // and no longer than kWakeWait from the run's start in all: the slack then counts from the
    // last report that came in time.
    if (deviceWakes(now)) anchorAt_ = std::max(anchorAt_, std::min(*reportedAt_, startedAt_ + kWakeWait - kStallSlack));
    const double least = anchorHeard_ + std::max(0.0, now - anchorAt_ - kStallSlack);
    if (least > heard_) {
        heard_ = least;
        goByClock(now);
    }
    return heard_;
}

}  // namespace tarvi
