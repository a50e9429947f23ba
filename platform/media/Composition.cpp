/*
 * Builds a timeline of tracks whose segments are sorted by start, so a lookup by time can use
 * binary search. Inserting a span first pushes later segments back, then places the new one before
 * them and extends the total duration; an empty stretch only pushes, on every track alike.
 */
#include "platform/media/Composition.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace tarvi {

const TrackSegment* CompositionTrack::segmentAt(Ticks t) const {
    // Finds the first segment starting after t; the one before it is the only candidate. With
    // segments at 0–100 and 150–250, t = 120 picks the first, which does not contain it, so the
    // answer is null.
    const auto found = std::upper_bound(segments.begin(), segments.end(), t,
                                        [](Ticks time, const TrackSegment& segment) { return time < segment.target.start; });
    if (found == segments.begin()) return nullptr;
    const TrackSegment& segment = *std::prev(found);
    return segment.target.contains(t) ? &segment : nullptr;
}

int Composition::addTrack(TrackKind kind) {
    // nextId_ only grows, so ids are not reused after a removal. Adding may move the tracks in
    // memory, so pointers from track() do not survive it.
    tracks_.push_back({.id = nextId_++, .kind = kind, .segments = {}});
    return tracks_.back().id;
}

void Composition::removeTrack(int id) {
    std::erase_if(tracks_, [id](const CompositionTrack& track) { return track.id == id; });
}

const CompositionTrack* Composition::track(int id) const {
    const auto found = std::find_if(tracks_.begin(), tracks_.end(), [id](const auto& track) { return track.id == id; });
    return found == tracks_.end() ? nullptr : &*found;
}

CompositionTrack* Composition::mutableTrack(int id) {
    return const_cast<CompositionTrack*>(std::as_const(*this).track(id));
}

namespace {

void pushLater(std::vector<TrackSegment>& segments, Ticks at, Ticks by) {
    for (auto& segment : segments)
        if (segment.target.start >= at) segment.target.start += by;
}

}  // namespace

void Composition::insert(int trackId, const std::filesystem::path& file, Ticks sourceStart, Ticks duration, Ticks at) {
    if (duration <= 0) return;
    CompositionTrack* track = mutableTrack(trackId);
    if (track == nullptr) throw std::invalid_argument("no composition track " + std::to_string(trackId));
    pushLater(track->segments, at, duration);
    TrackSegment segment{.file = file, .sourceStart = sourceStart, .target = {at, duration}};
    // Segments from `at` on have already moved: with starts 0 and 100, inserting 50 ticks at 100
    // gives starts 0, 100 and 150.
    const auto place = std::upper_bound(track->segments.begin(), track->segments.end(), at,
                                        [](Ticks time, const TrackSegment& s) { return time < s.target.start; });
    track->segments.insert(place, std::move(segment));
    Ticks end = 0;
    for (const auto& s : track->segments) end = std::max(end, s.target.end());
    duration_ = std::max(duration_, end);
}

void Composition::insertEmpty(Ticks at, Ticks duration) {
    if (duration <= 0) return;
    for (auto& track : tracks_) pushLater(track.segments, at, duration);
    // An `at` beyond the end counts the gap too: with a duration of 100, 50 ticks at 150 give 200.
    duration_ = std::max(duration_, at) + duration;
}

}  // namespace tarvi
