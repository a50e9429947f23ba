#include "platform/graphics/Jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cmath>

#include <jpeglib.h>

#include "platform/system/UserError.h"

namespace tarvi::Jpeg {

namespace {

// libjpeg reports fatal errors by calling error_exit, which must not return; jumping back to the
// call site is its documented way out. The functions that set the jump hold only plain C values,
// so no C++ destructor is ever skipped.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

void silent(j_common_ptr, int) {}

J_COLOR_SPACE colourSpace(PixelLayout layout) { return layout == PixelLayout::bgra ? JCS_EXT_BGRA : JCS_RGB; }

// Writes into a buffer that libjpeg allocates with malloc; the caller frees it in every case.
bool compress(const VideoFrame& frame, int quality, unsigned char** output, unsigned long* size) {
    jpeg_compress_struct info{};
    ErrorManager error{};
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = onError;
    error.base.emit_message = silent;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, output, size);
    info.image_width = static_cast<JDIMENSION>(frame.width);
    info.image_height = static_cast<JDIMENSION>(frame.height);
    info.input_components = bytesPerPixel(frame.layout);
    info.in_color_space = colourSpace(frame.layout);
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(frame.row(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

bool decompress(const Bytes& bytes, PixelLayout layout, VideoFrame* frame) {
    jpeg_decompress_struct info{};
    ErrorManager error{};
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = onError;
    error.base.emit_message = silent;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = colourSpace(layout);
    jpeg_start_decompress(&info);
    // The frame lives in the caller, so a jump out of the scanline loop leaves it whole.
    *frame = VideoFrame::blank(static_cast<int>(info.output_width), static_cast<int>(info.output_height), layout);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = frame->row(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    // A file cut short decodes as grey to the end with a warning; treat it as unreadable.
    const bool whole = error.base.num_warnings == 0;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return whole;
}

}  // namespace

Bytes encode(const VideoFrame& frame, double quality) {
    if (frame.width <= 0 || frame.height <= 0) throw UserError("An empty picture cannot be written as JPEG.");
    const double held = std::isfinite(quality) ? std::clamp(quality, 0.0, 1.0) : 1.0;
    const int level = std::max(1, static_cast<int>(std::lround(held * 100)));
    unsigned char* output = nullptr;
    unsigned long size = 0;
    const bool done = compress(frame, level, &output, &size);
    Bytes bytes;
    if (done) bytes.assign(output, output + size);
    std::free(output);
    if (!done) throw UserError("The picture could not be written as JPEG.");
    return bytes;
}

std::optional<VideoFrame> decode(const Bytes& bytes, PixelLayout layout) {
    if (bytes.empty()) return std::nullopt;
    VideoFrame frame;
    if (!decompress(bytes, layout, &frame)) return std::nullopt;
    return frame;
}

}  // namespace tarvi::Jpeg
