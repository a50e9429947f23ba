/*
 * Hands the timeline's painters shared drawing objects by reference, made on first request and
 * kept for the life of the program. The fonts are static variants of the theme's small font, so a
 * theme font changed later does not reach those already made. Pens and brushes are looked up in
 * maps by colour.
 */
#include "app/Window/Timeline/TimelineStyle.h"

#include <map>
#include <tuple>

#include "app/Window/Theme.h"

namespace tarvi::TimelineStyle {

namespace {

QFont sized(int pixels, QFont::Weight weight) {
    QFont font = Theme::small();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

}  // namespace

const QFont& blockFont() {
    static const QFont font = sized(9, QFont::Medium);
    return font;
}

const QFont& inertFont() {
    static const QFont font = sized(9, QFont::Normal);
    return font;
}

const QFont& nameFont() {
    static const QFont font = sized(10, QFont::Medium);
    return font;
}

const QFont& captionFont() {
    static const QFont font = sized(10, QFont::Normal);
    return font;
}

const QFont& rulerFont() {
    static const QFont font = [] {
        QFont made = sized(9, QFont::Normal);
        // Digits of one width, so that labels do not shift as the times change.
        made.setStyleHint(QFont::Monospace);
        return made;
    }();
    return font;
}

void useFont(QPainter& painter, const QFont& font) {
    if (painter.font() != font) painter.setFont(font);
}

// The few colours the timeline uses, each kept once: the maps stay small.
const QPen& pen(const QColor& colour, double width) {
    // The key joins the packed colour with the width, so one colour at widths 1 and 1.5 gives two
    // pens. Map entries stay where they are when others are added, which keeps the returned
    // references valid.
    static std::map<std::tuple<QRgb, double>, QPen> pens;
    const auto key = std::tuple(colour.rgba(), width);
    auto found = pens.find(key);
    if (found == pens.end()) found = pens.emplace(key, QPen(colour, width)).first;
    return found->second;
}

const QBrush& brush(const QColor& colour) {
    static std::map<QRgb, QBrush> brushes;
    auto found = brushes.find(colour.rgba());
    if (found == brushes.end()) found = brushes.emplace(colour.rgba(), QBrush(colour)).first;
    return found->second;
}

}  // namespace tarvi::TimelineStyle
