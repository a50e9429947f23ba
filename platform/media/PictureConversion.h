#pragma once

#include "platform/graphics/PixelBuffer.h"
#include "platform/graphics/PixelView.h"
#include "platform/media/FFmpeg.h"

namespace tarvi {

// Colour conversions between decoded pictures, our ARGB32 pixels and the encoder's pictures, all
// at the same size. Decoded pictures go through FFmpeg's scaler; each thread keeps its own scaler
// contexts, so conversions run on many threads at once without locks and without rebuilding a
// context for every picture.
namespace PictureConversion {

// The part `box` of a decoded picture (rows counted from the top) as opaque ARGB32 pixels: the
// picture's own colour matrix and range, or, where the file does not say, BT.709 for HD pictures
// and BT.601 for smaller ones, as players do. The box is widened to whole chroma blocks and to
// the scaler's blocks, so every pixel but those of the part's first and last two rows (where the
// scaler's general code mixes chroma from rows it is not given) comes out as in a conversion of
// the whole picture; `converted` tells which part was made. Throws std::bad_alloc.
graphics::PixelBuffer toPixels(const AVFrame& picture, const graphics::PixelBox& box, graphics::PixelBox& converted);

// The part of a decoded picture toPixels() converts for `box`: the box within the picture,
// widened to whole chroma blocks and to the scaler's vector width.
graphics::PixelBox convertedPart(const AVFrame& picture, const graphics::PixelBox& box);

// The pixels of such a part into its rows, `stride` bytes apart from `first` on; writes nothing
// outside them.
void toPixelRows(const AVFrame& picture, const graphics::PixelBox& part, std::uint32_t* first, int stride);

// The factor by which a picture drawn at `scale` of its size (or less) is shrunk first: the
// largest power of two no larger than 1 / scale whose blocks tile the picture and hold whole chroma
// blocks; 1 where none does, or the picture is drawn at half its size or more.
int shrinkFactor(const AVFrame& picture, double scale);

// The part of a picture toShrunkPixels() converts for `box`: the box within the picture, widened to
// whole blocks of `factor` × `factor` pixels and a block more each way.
graphics::PixelBox shrunkPart(const AVFrame& picture, const graphics::PixelBox& box, int factor);

// The pixels of such a part shrunk by a factor shrinkFactor() gave, each block the mean of its
// pixels, into rows `stride` bytes apart from `first` on: part.width() / factor pixels a row,
// part.height() / factor rows, nothing written outside them.
void toShrunkPixelRows(const AVFrame& picture, const graphics::PixelBox& part, int factor, std::uint32_t* first,
                       int stride);

// The part `box` of a decoded picture so shrunk, as opaque ARGB32 pixels, in the colours toPixels()
// gives; `converted` tells which part of the picture was made (a whole number of blocks). Every
// pixel but those of the blocks at the part's edges comes out as in the whole picture shrunk.
// Throws std::bad_alloc.
graphics::PixelBuffer toShrunkPixels(const AVFrame& picture, const graphics::PixelBox& box, int factor,
                                     graphics::PixelBox& converted);

// Opaque ARGB32 rows into the rows from `top` (even) on of a YUV 4:2:0 picture (BT.709, limited
// range), the form the H.264 encoder takes; the rows are as wide as the picture, an even number
// of them unless they end the picture. Each chroma sample is the mean of the four pixels it
// covers, so bands of one picture may be made in any order, on any threads.
void toEncoderRows(const graphics::PixelBuffer& rows, int top, AVFrame& picture);

// Premultiplied ARGB32 pixels laid by source over onto the box (rows from the top) of such a
// picture, as toEncoderRows() would convert them laid over the colours the picture holds there;
// each chroma sample mixes the mean of the four pixels it covers. The box starts on even rows and
// columns and ends on even ones or the picture's edges, so that no chroma sample is shared with
// pixels outside it; the pixels are the box's size. Clear pixels leave the picture as it is.
void layOntoEncoderPicture(const graphics::PixelBuffer& pixels, const graphics::PixelBox& box, AVFrame& picture);

}  // namespace PictureConversion

}  // namespace tarvi
