#pragma once

#include <string>
#include <string_view>

// The three time texts the editor and its views print. A negative time reads as 0. A time that
// is not finite, or one whose count of units (seconds, hundredths or frames) is too large to be
// a whole number a double holds exactly, reads as `unknown`.
namespace tarvi::Timecode {

inline constexpr std::string_view unknown = "—";

// "m:ss" below an hour, "h:mm:ss" from one hour on (hours not wrapped); the fraction dropped.
std::string clock(double seconds);

// "m:ss.cc": minutes (never wrapped into hours), seconds and whole hundredths.
std::string fine(double seconds);

// "hh:mm:ss:ff" at the rate brought to a whole number of frames per second (at least 1; a rate
// that is not a number counts as 1).
std::string frames(double seconds, double rate);

}  // namespace tarvi::Timecode
