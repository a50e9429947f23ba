#pragma once

namespace tarvi::ScalerRows {

// How FFmpeg's scaler (5.1) writes rows of packed RGB pixels: in whole blocks, sixteen pixels a
// step in its SSSE3 code for planar YUV pictures of even heights and eight in its general output
// code, so the last block of a row runs past the row's width. Where the rows (their stride) hold
// no room for the width rounded up to eight, the SSSE3 code leaves the last pixels of each row
// unwritten instead. Rows of a whole number of blocks of sixteen pixels therefore get every pixel
// and nothing past them; the guard-page tests of the conversions hold the library to this.
inline constexpr int kBlock = 16;

// The pixels a row of `width` pixels must have room for.
inline int roomFor(int width) { return (width + kBlock - 1) / kBlock * kBlock; }

}  // namespace tarvi::ScalerRows
