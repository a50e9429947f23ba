#include "app/Window/FrameExtents.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace tarvi::FrameExtents {

namespace {

// Larger than any decoration: a value past it is not one.
constexpr std::uint32_t kLargest = 4096;

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_connection_t* connection() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The property's atom; the program has one connection to one X server.
xcb_atom_t extentsAtom(xcb_connection_t* server) {
    static const xcb_atom_t atom = [server] {
        static constexpr char name[] = "_NET_FRAME_EXTENTS";
        const Owned<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(server, xcb_intern_atom(server, 0, sizeof name - 1, name), nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }();
    return atom;
}

// X pixels to the toolkit's, rounded up: a frame a pixel too large still fits where it is fitted.
int toolkitPixels(std::uint32_t device, qreal ratio) {
    return static_cast<int>(std::ceil(static_cast<qreal>(device) / ratio));
}

}  // namespace

std::optional<QMargins> of(const QWidget& window) {
    xcb_connection_t* server = connection();
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    if (!server || id == XCB_WINDOW_NONE) return std::nullopt;
    const xcb_atom_t atom = extentsAtom(server);
    if (atom == XCB_ATOM_NONE) return std::nullopt;
    const Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(server, xcb_get_property(server, 0, id, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr),
        &std::free);
    // Left, right, top, bottom.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4 * 4) return std::nullopt;
    std::array<std::uint32_t, 4> sides{};
    std::memcpy(sides.data(), xcb_get_property_value(reply.get()), sizeof sides);
    for (const std::uint32_t side : sides)
        if (side > kLargest) return std::nullopt;
    const qreal ratio = window.devicePixelRatioF();
    if (!std::isfinite(ratio) || ratio <= 0) return std::nullopt;
    return QMargins(toolkitPixels(sides[0], ratio), toolkitPixels(sides[2], ratio), toolkitPixels(sides[1], ratio),
                    toolkitPixels(sides[3], ratio));
}

bool announced(const QByteArray& eventType, const void* message, const QWidget& window) {
    if (eventType != "xcb_generic_event_t" || !message) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event another client sent.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    xcb_connection_t* server = connection();
    return server && notify->window == static_cast<xcb_window_t>(window.internalWinId()) &&
           notify->atom == extentsAtom(server);
}

}  // namespace tarvi::FrameExtents
