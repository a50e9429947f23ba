#include "platform/sound/StreamReport.h"

#include <algorithm>
#include <cmath>

namespace tarvi {

double heardOf(const StreamReport& report, double handed) {
    // Where the first of the `handed` seconds went into the stream.
    const double from = report.written - handed;
    double heard = report.read - from - report.sinkLatency;
    if (report.playing)
        heard += report.age;
    else
        // Run dry, the sink goes on playing silence, and what it held of the stream is heard.
        heard += std::clamp(report.sinceUnderrun, 0.0, std::max(0.0, report.sinkLatency));
    if (std::isnan(heard)) return 0;
    return std::min(heard, std::max(0.0, handed));
}

}  // namespace tarvi
