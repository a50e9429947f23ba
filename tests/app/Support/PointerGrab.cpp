#include "app/Support/PointerGrab.h"

#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

namespace tarvi {

bool pointerHeld() {
    int number = 0;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, &number),
                                                                                  &xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) return false;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int skipped = 0; skipped < number && screens.rem > 0; ++skipped) xcb_screen_next(&screens);
    if (screens.rem == 0) return false;
    const xcb_grab_pointer_cookie_t asked =
        xcb_grab_pointer(connection.get(), 0, screens.data->root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                         XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
    const std::unique_ptr<xcb_grab_pointer_reply_t, decltype(&std::free)> reply(
        xcb_grab_pointer_reply(connection.get(), asked, nullptr), &std::free);
    if (!reply) return false;
    if (reply->status == XCB_GRAB_STATUS_SUCCESS) {
        // Let go before returning: a press sent next by another client would otherwise come to
        // this grab on a busy server, and be lost. The server answers a later request only once
        // it has carried out the ones before.
        xcb_ungrab_pointer(connection.get(), XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(connection.get(), xcb_get_input_focus(connection.get()), nullptr));
        return false;
    }
    return reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED || reply->status == XCB_GRAB_STATUS_FROZEN;
}

}  // namespace tarvi
