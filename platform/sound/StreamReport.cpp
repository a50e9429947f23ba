#include "platform/sound/StreamReport.h"

#include <algorithm>
#include <cmath>

namespace tarvi {

double reportAge(const ReportArrival& arrival, double now) {
    constexpr double kLongestJourney = 1;
    const double journey = std::isnan(arrival.age) ? 0 : std::clamp(arrival.age, 0.0, kLongestJourney);
    const double since = now - arrival.at;
    return journey + (since > 0 ? since : 0);
}

double heardOf(const StreamReport& report, double from, double to) {
    // What is still to be heard: what the server has not taken, and what of it the sink holds.
    // Reckoned apart and taken from the end of what was written, so that a stream that played
    // all it was given tells exactly that end however far its indexes and the run have gone
    // (read - (written - handed), or from + heard, round).
    const double untaken = report.written - report.read;
    // Playing, the sink plays out what it holds as the report ages; run dry, it goes on playing
    // silence, and what it held of the stream is heard. Once the stream played all it was given
    // the silence goes on after the report too, so that its last sound is heard in time however
    // long the next report takes; while it still holds sound, a sink that stopped (suspended) is
    // told from one that plays by its account standing still from report to report.
    const bool playedAll = untaken <= 0 && report.sinceUnderrun >= 0;
    const double silence = report.sinceUnderrun + (playedAll ? report.age : 0);
    const double sinkLatency = std::min(report.sinkLatency, kLongestDeviceLatency);
    const double inSink = report.playing ? sinkLatency - report.age
                                         : sinkLatency - std::clamp(silence, 0.0, std::max(0.0, sinkLatency));
    const double handed = to - from;
    const double heard = handed - (untaken + inSink);
    if (std::isnan(heard)) return from;
    return to - (handed - std::min(heard, std::max(0.0, handed)));
}

}  // namespace tarvi
