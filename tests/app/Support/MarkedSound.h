#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tarvi {

// A run's sound that marks its own time, for tests that match what a device played with the time
// heard an output told: a steady tone on the left, and on the right a short beep every
// kBeepEvery, each at one of eight pitches in turn, so that a beep heard tells which it is among
// those of the kBeepEvery * 8 seconds around it. 48 kHz stereo.
constexpr double kBeepEvery = 0.2;
constexpr double kBeepLength = 0.03;
constexpr std::array<double, 8> kBeepPitches = {700, 900, 1100, 1300, 1500, 1700, 1900, 2100};

// `frames` of the run's sound from its frame `from` on.
std::vector<float> markedSound(std::uint64_t from, std::size_t frames);

// A beep heard: its first frame in the recording, and which of the pitches it has.
struct Beep {
    std::size_t frame;
    std::size_t pitch;
};

// The beeps that begin in a recording, each after a twentieth of a second of quiet on the right.
std::vector<Beep> beepsIn(std::span<const float> recorded);

// The beep of `beep`'s pitch that lies nearest to `seconds` into the run.
double nearestBeep(const Beep& beep, double seconds);

// An output's time heard, read as a test goes: when on the steady clock, and what it was.
struct Reading {
    double at;
    double heard;
};

// The time heard at steady time `at`, between the two readings around it, when they lie close
// enough together to tell.
std::optional<double> heardAt(const std::vector<Reading>& readings, double at);

// The longest the time heard stood still between `from` and `until`, as far as the readings show
// it: from the first reading of a value to the last (never longer than it stood).
double longestStand(const std::vector<Reading>& readings, double from, double until);

}  // namespace tarvi
