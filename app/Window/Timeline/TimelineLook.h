#pragma once

namespace tarvi {

class Preferences;

// How the timeline draws the cuts of its picture row and how near a drag must come to snap: the
// six look settings, kept in the user defaults for every window.
struct TimelineLook {
    // The user-defaults keys.
    static constexpr const char* namesKey = "clipNames";
    static constexpr const char* filmstripKey = "clipFilmstrip";
    static constexpr const char* waveformKey = "clipWaveform";
    static constexpr const char* quietKey = "clipQuiet";
    static constexpr const char* quietLeastKey = "quietLeast";
    static constexpr const char* snapReachKey = "snapReach";

    // The height of a cut's name line.
    static constexpr double nameHeight = 14;

    // Cuts show their name line.
    bool names = true;
    // Heights in points of a cut's band of stills and of its waveform; 0 hides the band.
    double filmstrip = 40;
    double waveform = 22;
    // Stretches where nobody speaks are dimmed, from this many seconds on.
    bool quiet = true;
    double quietLeast = 2;
    // Points on screen within which a dragged time snaps to a target.
    double snapReach = 8;

    // The settings as stored now, each key of another kind (or missing) read as its default.
    // Nothing is checked against a range and nothing is kept between calls.
    static TimelineLook current(const Preferences& preferences);

    // Whether a cut shows its name line: when names are on, and also when the strips are too low
    // to show without it.
    bool showsNames() const { return names || filmstrip + waveform <= nameHeight; }

    bool operator==(const TimelineLook&) const = default;
};

}  // namespace tarvi
