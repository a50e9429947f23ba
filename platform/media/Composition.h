#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/media/MediaTime.h"

namespace tarvi {

enum class TrackKind { picture, sound };

// A span of a file's first picture or sound track placed on a composition track.
struct TrackSegment {
    std::filesystem::path file;
    Ticks sourceStart = 0;  // source time of the span's start
    TickRange target;       // where it plays on the composition
};

struct CompositionTrack {
    int id = 0;
    TrackKind kind = TrackKind::picture;
    // In composition time order, never overlapping.
    std::vector<TrackSegment> segments;

    // The segment playing at t, if any.
    const TrackSegment* segmentAt(Ticks t) const;
};

// Tracks of spans of media files laid on one timeline, the media a player or an export reads.
// Track ids count from 1 in the order the tracks are added and are never reused. Not
// thread-safe while it is being built; a finished composition is only read.
class Composition {
public:
    // A new empty track; answers its id.
    int addTrack(TrackKind kind);
    void removeTrack(int id);

    // Places the span of the file's track starting at sourceStart and lasting `duration` at time
    // `at` of the track, pushing what the track holds from `at` on later. A span of no length
    // changes nothing.
    void insert(int track, const std::filesystem::path& file, Ticks sourceStart, Ticks duration, Ticks at);
    // Puts an empty stretch of the length at `at` into every track, pushing what lies later on.
    void insertEmpty(Ticks at, Ticks duration);

    const std::vector<CompositionTrack>& tracks() const { return tracks_; }
    const CompositionTrack* track(int id) const;
    // The end of the last span or empty stretch.
    Ticks duration() const { return duration_; }

private:
    CompositionTrack* mutableTrack(int id);

    std::vector<CompositionTrack> tracks_;
    int nextId_ = 1;
    Ticks duration_ = 0;
};

}  // namespace tarvi
