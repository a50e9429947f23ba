#include "platform/sound/StreamReport.h"

#include <algorithm>
#include <cmath>

namespace tarvi {

double heardOf(const StreamReport& report, double handed) {
    // What is still to be heard: what the server has not taken, and what of it the sink holds.
    // Reckoned apart and taken from `handed`, so that a stream that played all it was given hears
    // exactly `handed` however far its indexes have run (read - (written - handed) rounds).
    const double untaken = report.written - report.read;
    // Playing, the sink plays out what it holds as the report ages; run dry, it goes on playing
    // silence, and what it held of the stream is heard.
    const double inSink = report.playing ? report.sinkLatency - report.age
                                         : report.sinkLatency - std::clamp(report.sinceUnderrun, 0.0,
                                                                           std::max(0.0, report.sinkLatency));
    const double heard = handed - (untaken + inSink);
    if (std::isnan(heard)) return 0;
    return std::min(heard, std::max(0.0, handed));
}

}  // namespace tarvi
