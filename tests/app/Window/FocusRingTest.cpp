#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/Settings/Switch.h"
#include "app/Support/GiveKeys.h"
#include "app/Support/ScreenGrab.h"
#include "app/Window/FocusRing.h"
#include "app/Window/Theme.h"
#include "app/Window/ThemeStyle.h"

namespace tarvi {
namespace {

// How many of the picture's pixels are the focus ring's colour.
int ringPixels(const QImage& picture) {
    const QImage marks = ringOn(picture);
    int count = 0;
    for (int y = 0; y < marks.height(); ++y) {
        const uchar* row = marks.constScanLine(y);
        count += static_cast<int>(std::count_if(row, row + marks.width(), [](uchar mark) { return mark != 0; }));
    }
    return count;
}

// The part of the window's picture that shows the control.
QImage pictureOf(QWidget& window, const QWidget& control) {
    return window.grab().toImage().copy(QRect(control.mapTo(&window, QPoint(0, 0)), control.size()));
}

// A control that paints itself and is wholly covered by a child of its own, as a list's view is
// by its viewport or the timeline by its tracks.
class CoveredControl : public QWidget {
public:
    CoveredControl() {
        setFocusPolicy(Qt::StrongFocus);
        auto* inside = new QWidget(this);
        inside->setAutoFillBackground(true);
        auto* fill = new QHBoxLayout(this);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(inside);
        setMinimumSize(120, 60);
    }
};

// A window of the theme's palette and style, as in the application, with a button before the
// control so that Tab has somewhere to come from. A plain window, not a dialog, whose buttons
// would pass the default role to the one with the keys.
class RingWindow : public QWidget {
public:
    RingWindow(ThemeStyle& style, QWidget& control) : control_(control) {
        setPalette(Theme::palette());
        before.setStyle(&style);
        before.setParent(this);
        control.setParent(this);
        control.setStyle(&style);
        auto* row = new QHBoxLayout(this);
        row->addWidget(&before);
        row->addWidget(&control);
        show();
        giveKeysTo(*this);
        before.setFocus();
    }
    ~RingWindow() override { control_.setParent(nullptr); }

    QPushButton before{QStringLiteral("Cancel")};

private:
    QWidget& control_;
};

TEST(FocusRing, EveryKindOfControlWearsTheRingOnceTabBringsItTheKeysAndAClickTakesItAway) {
    ThemeStyle style;
    FocusRing ring;
    QPushButton defaultButton(QStringLiteral("Add"));
    defaultButton.setDefault(true);
    QPushButton plain(QStringLiteral("Choose…"));
    QCheckBox box(QStringLiteral("Loop"));
    Switch toggle(QStringLiteral("Captions"));
    QListWidget list;
    list.addItems({QStringLiteral("Clips"), QStringLiteral("Videos")});
    CoveredControl covered;
    for (QWidget* control : std::initializer_list<QWidget*>{&defaultButton, &plain, &box, &toggle, &list, &covered}) {
        SCOPED_TRACE(control->metaObject()->className());
        RingWindow window(style, *control);
        EXPECT_EQ(ringPixels(pictureOf(window, *control)), 0);
        QTest::keyClick(&window.before, Qt::Key_Tab);
        ASSERT_TRUE(control->hasFocus());
        // Round the whole control, not round a label inside it.
        EXPECT_GT(ringPixels(pictureOf(window, *control)), control->width() + control->height());
        // One ring: the button the keys left shows none.
        EXPECT_EQ(ringPixels(pictureOf(window, window.before)), 0);
        QTest::mouseClick(&window.before, Qt::LeftButton);
        EXPECT_EQ(ringPixels(window.grab().toImage()), 0) << "a click left the ring";
    }
}

TEST(FocusRing, AWindowOpeningRingsItsFirstControlBeforeAnyKeyAndTabGoesOnFromIt) {
    ThemeStyle style;
    FocusRing ring;
    QPushButton next(QStringLiteral("Open Project"));
    RingWindow window(style, next);
    EXPECT_GT(ringPixels(pictureOf(window, window.before)), window.before.width()) << "no ring as the window opened";
    QTest::keyClick(&window.before, Qt::Key_Tab);
    ASSERT_TRUE(next.hasFocus());
    EXPECT_GT(ringPixels(pictureOf(window, next)), next.width());
    EXPECT_EQ(ringPixels(pictureOf(window, window.before)), 0);

    // Once a click has hidden it, a menu or a tooltip coming up over the window does not bring it
    // back; the next window opened does.
    QTest::mouseClick(&next, Qt::LeftButton);
    QWidget tip(&window, Qt::ToolTip);
    tip.resize(40, 20);
    tip.show();
    QMenu menu;
    menu.addAction(QStringLiteral("Cut"));
    menu.popup(window.mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(ringPixels(window.grab().toImage()), 0) << "a tooltip or a menu brought the ring back";
    menu.close();
    QPushButton other(QStringLiteral("Add"));
    RingWindow second(style, other);
    EXPECT_GT(ringPixels(pictureOf(second, second.before)), second.before.width()) << "no ring as the next window opened";
}

TEST(FocusRing, AWindowRestoredFromMinimisedBringsNoRingBackUntilAKey) {
    ThemeStyle style;
    FocusRing ring;
    QPushButton next(QStringLiteral("Open Project"));
    RingWindow window(style, next);
    QTest::mouseClick(&next, Qt::LeftButton);
    ASSERT_EQ(ringPixels(window.grab().toImage()), 0);
    window.showMinimized();
    window.showNormal();
    QApplication::processEvents();
    EXPECT_EQ(ringPixels(window.grab().toImage()), 0) << "the restored window rang";
    QTest::keyClick(&next, Qt::Key_Tab);
    EXPECT_GT(ringPixels(window.grab().toImage()), 0) << "a key brought no ring";
}

TEST(FocusRing, TheRingFollowsItsControlAndIsCutWhereItsParentCutsIt) {
    ThemeStyle style;
    FocusRing ring;
    QScrollArea area;
    area.setFixedSize(160, 80);
    auto* inside = new QWidget;
    inside->setFixedSize(140, 400);
    auto* target = new QPushButton(QStringLiteral("Far down"), inside);
    target->setGeometry(10, 20, 100, 30);
    area.setWidget(inside);
    RingWindow window(style, area);
    QTest::keyClick(&window.before, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(target->hasFocus());
    const QRect shown = FocusRing::frameOf(*target);
    EXPECT_EQ(shown.size(), target->size());
    // Scrolled until only its lower part shows: the ring goes round what shows of it.
    area.verticalScrollBar()->setValue(35);
    QApplication::processEvents();
    const QRect cut = FocusRing::frameOf(*target);
    EXPECT_LT(cut.height(), target->height());
    EXPECT_EQ(cut.top(), area.viewport()->mapTo(&window, QPoint(0, 0)).y());
    const auto* layer = window.findChild<QWidget*>(QStringLiteral("FocusRing"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->geometry(), cut);
}

}  // namespace
}  // namespace tarvi
