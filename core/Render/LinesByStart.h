#pragma once

#include <cstddef>
#include <vector>

#include "core/Format/CopyOnWrite.h"
#include "core/Format/Cut.h"
#include "core/Format/Transcript.h"

namespace tarvi {

// A transcript's lines that can be captioned (not gone, with times that are numbers), sorted by
// start once, so that the lines a cut holds are found by a binary search and a walk over the lines
// that start inside the cut rather than by a test of every line. Holds the transcript it was made
// from, so its lines stay where they are for as long as the index lives.
class LinesByStart {
public:
    explicit LinesByStart(CopyOnWrite<Transcript> transcript);

    // Whether a line from `start` to `end` of the cut's source is captioned with the cut: it
    // reaches more than 0.05 s into the cut at both ends.
    static bool holds(const Cut& cut, double start, double end);

    const CopyOnWrite<Transcript>& transcript() const { return transcript_; }
    // The transcript indexes of the lines the cut holds by their own times, in transcript order.
    std::vector<std::size_t> held(const Cut& cut) const;

private:
    CopyOnWrite<Transcript> transcript_;
    // Indexes of the lines that can be captioned, by start; lines starting together keep their
    // transcript order.
    std::vector<std::size_t> byStart_;
    // The latest end of the lines up to each place of byStart_: a cut needs no line from before
    // the first place whose latest end reaches into it.
    std::vector<double> latestEnd_;
};

}  // namespace tarvi
