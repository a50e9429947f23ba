/*
 * Makes a bold label whose Ignored width policy keeps a long title from widening its layout; no
 * parent is given, so the caller must place it.
 */
#include "app/Window/Controls/Headline.h"

#include "app/Window/Controls/ElidedLabel.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int kHeadlineSize = 13;

}  // namespace

ElidedLabel* headline(const QString& text) {
    QFont font = Theme::font();
    font.setPixelSize(kHeadlineSize);
    font.setWeight(QFont::Bold);
    auto* label = new ElidedLabel(text, font, Theme::text(), Qt::ElideRight);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return label;
}

}  // namespace tarvi
