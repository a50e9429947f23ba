#pragma once

#include <string>

// The three time texts the editor and its views print. A negative time, or one that is not a
// number, reads as 0; so does a time (or a frame count) too large for whole numbers.
namespace tarvi::Timecode {

// "m:ss" below an hour, "h:mm:ss" from one hour on (hours not wrapped); the fraction dropped.
std::string clock(double seconds);

// "m:ss.cc": minutes (never wrapped into hours), seconds and whole hundredths.
std::string fine(double seconds);

// "hh:mm:ss:ff" at the rate brought to a whole number of frames per second (at least 1).
std::string frames(double seconds, double rate);

}  // namespace tarvi::Timecode
