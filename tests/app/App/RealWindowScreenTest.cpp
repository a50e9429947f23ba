#include <gtest/gtest.h>

#include <string>

#include <QRect>
#include <QStringList>

#include "app/App/PrivateDisplay.h"
#include "app/Support/WaitFor.h"

namespace tarvi {
namespace {

// Project windows on screens of their own sizes (run by tests/support/private-display with
// --screen): each window stands whole on the screen, title bar and all.
class PrivateDisplayScreen : public PrivateDisplay {
protected:
    static QRect screen() {
        const QStringList size = xdotool({"getdisplaygeometry"}).split(u' ');
        return size.size() == 2 ? QRect(0, 0, size[0].toInt(), size[1].toInt()) : QRect();
    }
    static std::string describe(const QRect& frame) {
        return std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " " + std::to_string(frame.width()) + "×" +
               std::to_string(frame.height());
    }
    // Waits for the window manager to frame the window whole on the screen; what is wrong, empty
    // when nothing.
    static std::string offTheScreen(const QString& window) {
        QRect frame;
        if (waitFor([&] { return screen().contains(frame = onScreen(window)); }, 5000)) return {};
        return "the window stands at " + describe(frame) + " on a screen of " + describe(screen());
    }
};

TEST_F(PrivateDisplayScreen, AProjectWindowStandsWholeOnTheScreen) {
    makeProject();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    EXPECT_EQ(offTheScreen(window), "");
}

}  // namespace
}  // namespace tarvi
