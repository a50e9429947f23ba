#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include "app/Settings/Switch.h"
#include "app/Window/Theme.h"
#include "app/Window/ThemeStyle.h"

namespace tarvi {
namespace {

// How many of the picture's pixels are the focus ring's colour, give or take the rounding of
// smoothed edges.
int ringPixels(const QImage& picture) {
    constexpr int kTolerance = 6;
    const QColor ring = Theme::focus();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (std::abs(pixel.red() - ring.red()) <= kTolerance &&
                std::abs(pixel.green() - ring.green()) <= kTolerance &&
                std::abs(pixel.blue() - ring.blue()) <= kTolerance)
                ++count;
        }
    return count;
}

struct Pictures {
    QImage unfocused;
    QImage focused;
};

// The control as drawn while the button before it has the keys, and after the Tab key brings
// them to it: in a window of the theme's palette, drawn in the theme's style, as in the
// application. A plain window, not a dialog, whose buttons would pass the default role to the one
// with the keys. The control is the caller's again afterwards.
Pictures tabOnto(QWidget& control, ThemeStyle& style) {
    QWidget window;
    window.setPalette(Theme::palette());
    QPushButton before(QStringLiteral("Cancel"), &window);
    before.setStyle(&style);
    control.setParent(&window);
    control.setStyle(&style);
    auto* row = new QHBoxLayout(&window);
    row->addWidget(&before);
    row->addWidget(&control);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    before.setFocus();
    Pictures pictures;
    pictures.unfocused = control.grab().toImage();
    QTest::keyClick(&before, Qt::Key_Tab);
    EXPECT_TRUE(control.hasFocus()) << control.metaObject()->className();
    pictures.focused = control.grab().toImage();
    control.setParent(nullptr);
    return pictures;
}

TEST(Focus, TabOnToADefaultButtonRingsItInAColourItsDefaultFrameNeverShows) {
    ThemeStyle style;
    QPushButton add(QStringLiteral("Add"));
    add.setDefault(true);
    const Pictures pictures = tabOnto(add, style);
    EXPECT_EQ(ringPixels(pictures.unfocused), 0);
    // Round the whole button, not round its label.
    EXPECT_GT(ringPixels(pictures.focused), add.width() + add.height());
}

TEST(Focus, EachKindOfControlWearsTheRingOnceTabBringsItTheKeys) {
    ThemeStyle style;
    QPushButton plain(QStringLiteral("Choose…"));
    QCheckBox box(QStringLiteral("Loop"));
    Switch toggle(QStringLiteral("Captions"));
    for (QWidget* control : std::initializer_list<QWidget*>{&plain, &box, &toggle}) {
        const Pictures pictures = tabOnto(*control, style);
        EXPECT_EQ(ringPixels(pictures.unfocused), 0) << control->metaObject()->className();
        EXPECT_GT(ringPixels(pictures.focused), 0) << control->metaObject()->className();
    }
}

}  // namespace
}  // namespace tarvi
