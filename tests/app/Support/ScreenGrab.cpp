/*
 * Reads the X server's root window into an image over a connection of its own, then finds the
 * focus ring in such a picture. The ring is sought in two steps: matching pixels are marked in a
 * mask of the same size, and the mask is reduced to the rectangle that bounds them. Failures on
 * the way to the server give a null image.
 */
#include "app/Support/ScreenGrab.h"

#include <cstdlib>
#include <memory>

#include <QColor>

#include <xcb/xcb.h>

#include "app/Window/Theme.h"

namespace tarvi {

QImage grabScreen() {
    int number = 0;
    // A failed connection is an object too, told by its error state, and is released the same way.
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, &number),
                                                                                  &xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) return {};
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    // The number comes from DISPLAY: for ":0.1" it is 1, and one step leads to the second screen.
    for (int skipped = 0; skipped < number && screens.rem > 0; ++skipped) xcb_screen_next(&screens);
    if (screens.rem == 0) return {};
    const xcb_screen_t& screen = *screens.data;
    // A 24-bit server hands its pixels over 32 bits apiece, blue first: Qt's RGB32 in memory.
    if (screen.root_depth != 24) return {};
    const xcb_get_image_cookie_t asked = xcb_get_image(connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, screen.root, 0, 0,
                                                       screen.width_in_pixels, screen.height_in_pixels, ~0u);
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(connection.get(), asked, nullptr), &std::free);
    if (!reply) return {};
    const int width = screen.width_in_pixels;
    const int height = screen.height_in_pixels;
    const auto bytes = static_cast<qsizetype>(xcb_get_image_data_length(reply.get()));
    // A 1280 × 800 screen needs 4,096,000 bytes; with fewer, the image below would read past the
    // reply.
    if (bytes < qsizetype{4} * width * height) return {};
    const QImage shared(xcb_get_image_data(reply.get()), width, height, 4 * width, QImage::Format_RGB32);
    // The image only borrows the reply's memory, which is freed on return, so the pixels are
    // copied out.
    return shared.copy();
}

QImage ringOn(const QImage& picture) {
    // The most each channel may differ by: a ring red of 100 matches 94 to 106.
    constexpr int kTolerance = 6;
    const QColor& ring = Theme::focus();
    QImage marks(picture.size(), QImage::Format_Grayscale8);
    marks.fill(0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (std::abs(pixel.red() - ring.red()) <= kTolerance &&
                std::abs(pixel.green() - ring.green()) <= kTolerance &&
                std::abs(pixel.blue() - ring.blue()) <= kTolerance)
                marks.scanLine(y)[x] = 255;
        }
    return marks;
}

QRect ringFrame(const QImage& marks, const QRect& within) {
    // An area wholly outside the image leaves nothing to walk, and the frame stays null.
    const QRect area = within.isNull() ? marks.rect() : within & marks.rect();
    // Uniting with a null rectangle gives the other one, so the first mark starts the frame. Marks
    // at (3, 5) and (10, 7) give a frame at (3, 5), 8 wide and 3 high.
    QRect frame;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (marks.constScanLine(y)[x] != 0) frame |= QRect(x, y, 1, 1);
    return frame;
}

}  // namespace tarvi
