#pragma once

#include <filesystem>
#include <string>

namespace tarvi::TestMedia {

// Short media files made with the ffmpeg command (lavfi sources). ctest runs every test in a
// process of its own, so each file is made once per build folder, by the first process that asks
// for it, and kept in test-media/ beside the test program for the others; a changed recipe makes
// a file of another name. Tests read these files and never change them. Throws
// std::runtime_error when ffmpeg fails. Thread-safe.

// 2 s, 320×240 at 25 fps, lossless H.264 with a key picture every 10 and B-pictures; picture n is
// flat grey of luma 16 + 4n, so its index can be read back from any pixel (see frameIndexOf).
// Sound: a 440 Hz sine, 48 kHz mono AAC.
std::filesystem::path frames();
// 1 s, stored 160×90 with a display matrix that turns it a quarter counter-clockwise (shown
// 90×160), as phones record; blue with a red 40×30 block at the stored top left. Sound: 44.1 kHz.
std::filesystem::path phone();
// 2 s, 64×48 grey at 25 fps. Sound: two sides that differ, 48 kHz 32-bit float: a 440 Hz sine at
// half scale on the left, a 660 Hz one at a quarter scale on the right.
std::filesystem::path twoSides();
// 1 s, 64×48 picture only.
std::filesystem::path mute();
// 4 s, 64×48 at 30 fps with a key picture every second: black but for a white picture at each
// whole second. Sound: a 50 ms beep of 1 kHz at each whole second and silence between, 48 kHz
// stereo 32-bit float, so that a beep heard tells when its white picture is due.
std::filesystem::path flashes();
// 2.55 s of a 300 Hz sine, 8 kHz mono 16-bit WAV, no picture.
std::filesystem::path sound();
// 2.55 s MP3 with an attached cover picture.
std::filesystem::path songWithCover();

// The index of a picture of frames() from the red channel of a decoded pixel.
int frameIndexOf(int red);

// Runs ffmpeg with the given arguments (after "ffmpeg -v error -y"); throws when it fails.
void ffmpeg(const std::string& arguments);

}  // namespace tarvi::TestMedia
