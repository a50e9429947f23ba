/*
 * Holds the colours and fonts as lazily made constants and assembles the toolkit palette from
 * them. Accessors return references to function-local statics, so callers may keep them while the
 * program runs. Text shades are translucent white rather than fixed greys, and fainter variants
 * are derived by scaling alpha.
 */
#include "app/Window/Theme.h"

#include <QGuiApplication>

#include <algorithm>

namespace tarvi::Theme {
namespace {

// The opacity becomes the alpha channel, so the shade seen depends on what lies beneath: white at
// 0.92 over a window channel of 27 comes out near 237.
QColor white(double opacity) {
    QColor colour(255, 255, 255);
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

// Starts from the application's font to keep its family, then replaces size and weight. The size
// is set in pixels, which overrides any point size the font came with.
QFont systemFont(int pixelSize, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

}  // namespace

// Function-local statics: made once on first use, thread-safe by the language.
const QColor& window() { static const QColor c(27, 27, 29); return c; }
const QColor& pane() { static const QColor c(35, 35, 38); return c; }
const QColor& header() { static const QColor c(43, 43, 47); return c; }
const QColor& raised() { static const QColor c(56, 56, 62); return c; }
const QColor& line() { static const QColor c(14, 14, 16); return c; }
const QColor& text() { static const QColor c = white(0.92); return c; }
const QColor& secondary() { static const QColor c = white(0.58); return c; }
const QColor& tertiary() { static const QColor c = white(0.36); return c; }
const QColor& picked() { static const QColor c(245, 197, 24); return c; }
const QColor& accent() { static const QColor c(61, 127, 224); return c; }
// The accent, lightened until it stands out on the window, on raised buttons and on the accent.
const QColor& focus() { static const QColor c(150, 200, 255); return c; }
const QColor& cut() { static const QColor c(61, 111, 182); return c; }
const QColor& caption() { static const QColor c(124, 107, 196); return c; }
const QColor& overlay() { static const QColor c(154, 91, 194); return c; }
const QColor& shot() { static const QColor c(79, 106, 134); return c; }
const QColor& sound() { static const QColor c(62, 154, 90); return c; }
const QColor& music() { static const QColor c(47, 125, 99); return c; }
const QColor& skimmer() { static const QColor c(255, 59, 48); return c; }
const QColor& playhead() { static const QColor c(214, 214, 214); return c; }

// The fonts are copied from the application font on first use, so a later change to that font does
// not reach them.
const QFont& font() { static const QFont f = systemFont(11, QFont::Normal); return f; }
const QFont& title() { static const QFont f = systemFont(12, QFont::DemiBold); return f; }
const QFont& small() { static const QFont f = systemFont(10, QFont::Normal); return f; }

QColor faded(const QColor& colour, double opacity) {
    QColor out = colour;
    // Multiplies the alpha the colour already has instead of replacing it: tertiary text at 0.36
    // faded by 0.5 ends at 0.18. Clamping means that an opacity above 1 leaves the colour as it
    // was and one below 0 makes it fully transparent.
    out.setAlphaF(static_cast<float>(colour.alphaF() * std::clamp(opacity, 0.0, 1.0)));
    return out;
}

QPalette palette() {
    QPalette p;
    // Without a colour group, setColor fills the active, inactive and disabled groups alike, so an
    // unfocused window keeps the same colours.
    p.setColor(QPalette::Window, window());
    p.setColor(QPalette::WindowText, text());
    p.setColor(QPalette::Base, window());
    p.setColor(QPalette::AlternateBase, pane());
    p.setColor(QPalette::ToolTipBase, header());
    p.setColor(QPalette::ToolTipText, text());
    p.setColor(QPalette::PlaceholderText, tertiary());
    p.setColor(QPalette::Text, text());
    p.setColor(QPalette::Button, raised());
    p.setColor(QPalette::ButtonText, text());
    p.setColor(QPalette::BrightText, skimmer());
    // A factor of 140 makes the colour 40% brighter, taking its strongest channel from 62 to about
    // 87.
    p.setColor(QPalette::Light, raised().lighter(140));
    p.setColor(QPalette::Midlight, raised());
    p.setColor(QPalette::Mid, header());
    p.setColor(QPalette::Dark, line());
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, accent());
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, accent());
    p.setColor(QPalette::LinkVisited, accent());
    // Has to follow the general assignments above, which would otherwise overwrite the disabled
    // group with the normal text colour.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, tertiary());
    return p;
}

}  // namespace tarvi::Theme
