#include <gtest/gtest.h>

#include "app/Window/Controls/ColourMix.h"

namespace tarvi {
namespace {

TEST(ColourMix, EndsAreTheColoursThemselves) {
    const QColor from(61, 111, 182);
    EXPECT_EQ(ColourMix::mixed(from, Qt::black, 0).rgb(), from.rgb());
    EXPECT_EQ(ColourMix::mixed(from, Qt::white, 1).rgb(), QColor(Qt::white).rgb());
    // Out of range and not a number hold to the ends.
    EXPECT_EQ(ColourMix::mixed(from, Qt::white, 7).rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(ColourMix::mixed(from, Qt::white, std::nan("")).rgb(), from.rgb());
}

TEST(ColourMix, HalfwayLooksHalfwayNotByTheNumbers) {
    // Halfway in perceived lightness is sRGB 99 (an average of the numbers would give 128, one
    // of the light itself 188).
    const QColor grey = ColourMix::mixed(Qt::black, Qt::white, 0.5);
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
    EXPECT_NEAR(grey.red(), 99, 2);
    // Toward black darkens every channel, toward white lightens them.
    const QColor cut(61, 111, 182);
    const QColor darker = ColourMix::mixed(cut, Qt::black, 0.55);
    const QColor lighter = ColourMix::mixed(cut, Qt::white, 0.55);
    EXPECT_LT(darker.blue(), cut.blue());
    EXPECT_GT(lighter.red(), cut.red());
}

}  // namespace
}  // namespace tarvi
