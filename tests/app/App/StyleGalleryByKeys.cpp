#include "app/App/StyleGalleryByKeys.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <QColor>

#include "app/App/PrivateDisplay.h"
#include "app/Support/ScreenGrab.h"
#include "app/Support/WaitFor.h"

namespace tarvi {

ShownHighlight highlightOn(const QImage& screen, double scale) {
    const auto scaled = [scale](double pixels) { return static_cast<int>(std::lround(pixels * scale)); };
    // The gallery's ring is this wide.
    const int ringWidth = scaled(2);
    // The pill lies in the rows this far under the highlight's ring: under the picture's own
    // edge, above the next row of cells.
    const int pillFrom = scaled(5);
    const int pillTo = scaled(24);
    const QImage marks = ringOn(screen);
    const QRect gallery = ringFrame(marks);
    if (gallery.isEmpty()) return {{}, "no ring on the screen"};
    const QRect inside = gallery.adjusted(ringWidth, ringWidth, -ringWidth, -ringWidth);
    const QRect ring = ringFrame(marks, inside.adjusted(1, 1, -1, -1));
    if (ring.isEmpty()) return {{}, "no highlight inside the gallery's ring"};
    const auto isRing = [&marks](int x, int y) { return marks.constScanLine(y)[x] != 0; };
    const auto marked = [&isRing](QPoint at, QPoint step, int count) {
        int found = 0;
        for (int each = 0; each < count; ++each, at += step) found += isRing(at.x(), at.y()) ? 1 : 0;
        return found;
    };
    // Each side of the highlight's ring is drawn along most of its length: none is cut off.
    if (2 * marked(ring.topLeft(), {1, 0}, ring.width()) < ring.width() ||
        2 * marked(ring.bottomLeft(), {1, 0}, ring.width()) < ring.width() ||
        2 * marked(ring.topLeft(), {0, 1}, ring.height()) < ring.height() ||
        2 * marked(ring.topRight(), {0, 1}, ring.height()) < ring.height())
        return {ring, "the picture is cut off"};

    // The pill: the pixels tinted by the ring's colour under the picture. The whole name shows
    // when the pill ends clear of the gallery's ring, not under it.
    const int top = ring.bottom() + pillFrom;
    const int bottom = std::min(ring.bottom() + pillTo, inside.bottom());
    const auto tinted = [&](int x, int y) {
        const QColor pixel = screen.pixelColor(x, y);
        return !isRing(x, y) && pixel.blue() - pixel.red() >= 25;
    };
    std::optional<int> last;
    for (int y = top; y <= bottom; ++y)
        for (int x = ring.left(); x <= ring.right(); ++x)
            if (tinted(x, y)) last = y;
    if (!last) return {ring, "no name shows under the picture"};
    if (*last == inside.bottom()) return {ring, "the name is cut off at the gallery's edge"};
    return {ring, {}};
}

void PrivateDisplay::chooseACaptionStyleByKeysAlone() {
    ASSERT_FALSE(projectWindowWithAStop().isEmpty()) << "no project window with a control holding the keys: " << shown();
    ASSERT_TRUE(tabTo([](const Stop& stop) { return stop.kind == "IconButton" && stop.name == "Captions"; }))
        << "Tab never reached the Captions tab";
    key("Return");
    ASSERT_TRUE(tabIntoTheStyleGallery()) << "Tab never reached the style gallery: " << shown();
    ASSERT_EQ(savedStyle(), "");

    bool read = false;
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&read) : 1;
    ASSERT_TRUE(scale == 1 || (read && scale > 0)) << "QT_SCALE_FACTOR is no scale";
    const QString screenName = xdotool({"getdisplaygeometry"}).replace(u' ', u'x') +
                               (scale == 1 ? QString() : QStringLiteral("-scale-%1").arg(scale));
    // Each cell the highlight comes to shows whole, name and all, the gallery brought into view as
    // far as it must. The highlight is seen where the key takes it, compared by rows and columns:
    // a grab may catch the grid on its way to where it comes to rest.
    const auto shownWhole = [&](const char* step, auto placed) {
        ShownHighlight shown;
        QImage screen;
        const bool whole = waitFor([&] {
            screen = grabScreen();
            shown = highlightOn(screen, scale);
            return shown.cut.empty() && placed(shown.ring);
        });
        keep(screen, QStringLiteral("style-gallery-%1-%2").arg(QString::fromLatin1(step), screenName));
        EXPECT_TRUE(whole) << step << " on " << screenName.toStdString() << ": "
                           << (shown.cut.empty() ? "the highlight did not go where the key takes it" : shown.cut);
        return shown.ring;
    };
    QRect ring = shownWhole("first", [](const QRect& shown) { return !shown.isEmpty(); });
    // Columns keep their places on the screen; rows are compared by their tops, the gallery
    // scrolling under them.
    const auto rightOf = [](const QRect& shown, const QRect& before) { return shown.left() > before.right(); };
    const auto leftOf = [](const QRect& shown, const QRect& before) { return shown.right() < before.left(); };
    const auto below = [](const QRect& shown, const QRect& before) { return shown.top() > before.top(); };
    const auto above = [](const QRect& shown, const QRect& before) { return shown.top() < before.top(); };
    // From the first cell over a grid of three columns and two rows, every key that walks it, the
    // last step away from "As the Project", which applies no style of its own.
    const std::pair<const char*, bool (*)(const QRect&, const QRect&)> walk[] = {
        {"Right", rightOf}, {"Down", below}, {"Left", leftOf}, {"Up", above},     {"Down", below},
        {"End", rightOf},   {"Home", above}, {"Next", below},  {"Prior", above}, {"Right", rightOf},
    };
    int step = 0;
    for (const auto& [pressed, placed] : walk) {
        key(QString::fromLatin1(pressed));
        const QRect before = ring;
        const std::string name = std::to_string(++step) + "-" + pressed;
        ring = shownWhole(name.c_str(), [&, placed = placed](const QRect& shown) { return placed(shown, before); });
    }
    EXPECT_EQ(savedStyle(), "") << "the keys that walk the gallery applied a style";
    key("Return");
    EXPECT_TRUE(waitFor([&] { return !savedStyle().empty(); })) << "Return applied no style";
    shownWhole("applied", [](const QRect& shown) { return !shown.isEmpty(); });

    const std::optional<Stop> left = keysMoveOn(QStringLiteral("Escape"));
    EXPECT_TRUE(left && left->name == "Fold the styles away")
        << "Escape went to " << (left ? told(*left) : std::string("nothing"));
    // Back by Tab, the highlight shows whole again.
    key("Tab");
    shownWhole("back", [](const QRect& shown) { return !shown.isEmpty(); });
}

}  // namespace tarvi
