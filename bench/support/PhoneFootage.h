#pragma once

#include "platform/system/Files.h"

namespace tarvi::bench {

// The seconds of phone footage made.
inline constexpr double kPhoneLength = 30;

// A movie as a phone writes it, key pictures 250 frames apart, with a tone: 3840 × 2160 HEVC at
// 30 fps, or upright 1080 × 1920 HEVC 10-bit at 60 fps. Made once into the temporary folder and
// kept there for later runs: encoding it on two cores takes minutes.
Path phoneFootage(bool upright);

// The heaviest a phone writes, made and kept as above: 4K HEVC 10-bit at 60 fps, 50 Mb/s, filmed
// upright (stored 3840 × 2160 and turned a quarter on showing), with a 440 Hz tone.
Path uprightPhoneFootage4k();

}  // namespace tarvi::bench
