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

xcb_atom_t intern(xcb_connection_t* server, const char* name) {
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(server, xcb_intern_atom(server, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The properties' atoms; the program has one connection to one X server.
xcb_atom_t extentsAtom(xcb_connection_t* server) {
    static const xcb_atom_t atom = intern(server, "_NET_FRAME_EXTENTS");
    return atom;
}

xcb_atom_t requestAtom(xcb_connection_t* server) {
    static const xcb_atom_t atom = intern(server, "_NET_REQUEST_FRAME_EXTENTS");
    return atom;
}

// The toolkit's pixels per X pixel; nothing where that is no usable number.
std::optional<qreal> ratioOf(const QWidget& window) {
    const qreal ratio = window.devicePixelRatioF();
    if (!std::isfinite(ratio) || ratio <= 0) return std::nullopt;
    return ratio;
}

// X pixels to the toolkit's, rounded up: a frame a pixel too large still fits where it is fitted.
int toolkitPixels(std::uint32_t device, qreal ratio) {
    return static_cast<int>(std::ceil(static_cast<qreal>(device) / ratio));
}

// A place in X pixels to the toolkit's, to the nearest.
int toolkitPlace(int device, qreal ratio) { return static_cast<int>(std::lround(static_cast<qreal>(device) / ratio)); }

}  // namespace

void request(QWidget& window) {
    xcb_connection_t* server = connection();
    if (!server) return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t atom = requestAtom(server);
    if (id == XCB_WINDOW_NONE || atom == XCB_ATOM_NONE) return;
    const Owned<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(server, xcb_get_geometry(server, id), nullptr),
                                                   &std::free);
    if (!geometry) return;
    // The request goes to the root window, where the window manager listens.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = atom;
    static_assert(sizeof message == 32, "X events are 32 bytes");
    xcb_send_event(server, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(server);
}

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
    const auto ratio = ratioOf(window);
    if (!ratio) return std::nullopt;
    return QMargins(toolkitPixels(sides[0], *ratio), toolkitPixels(sides[2], *ratio), toolkitPixels(sides[1], *ratio),
                    toolkitPixels(sides[3], *ratio));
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

std::optional<QRect> placeOf(const QWidget& window) {
    xcb_connection_t* server = connection();
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    const auto ratio = ratioOf(window);
    if (!server || id == XCB_WINDOW_NONE || !ratio) return std::nullopt;
    const Owned<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(server, xcb_get_geometry(server, id), nullptr),
                                                   &std::free);
    if (!geometry) return std::nullopt;
    // The geometry's place is in the window manager's frame; the root's is the screen's.
    const Owned<xcb_translate_coordinates_reply_t> corner(
        xcb_translate_coordinates_reply(server, xcb_translate_coordinates(server, id, geometry->root, 0, 0), nullptr),
        &std::free);
    if (!corner) return std::nullopt;
    return QRect(toolkitPlace(corner->dst_x, *ratio), toolkitPlace(corner->dst_y, *ratio),
                 toolkitPlace(geometry->width, *ratio), toolkitPlace(geometry->height, *ratio));
}

}  // namespace tarvi::FrameExtents
