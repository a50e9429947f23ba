#pragma once

#include <cstddef>
#include <vector>

#include "core/Format/TimeRange.h"

// Stacking rows for spans that overlap in time, such as overlays on the timeline and in a frame.
// They have nothing to do with the sound lanes of Monitoring.
namespace tarvi::Lanes {

// The row of each span, in input order, rows numbered from 0: spans taken by their lower bound each
// go on the first row free by then. Spans that touch, or overlap by at most 0.5 ms, share a row.
std::vector<std::size_t> assign(const std::vector<TimeRange>& spans);

}  // namespace tarvi::Lanes
