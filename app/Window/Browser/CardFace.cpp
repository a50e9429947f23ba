/*
 * Draws one browser card a part at a time: paint() works out the caption's geometry from the
 * card's frame, then draws just the part its pass asks for. The texts come from CardText objects
 * that keep their shortened layout between paints, which is why they are reached through pointers
 * from a const face. No font is set here: paintAll() in the header sets fontOf(pass) before it
 * calls paint(), and a caller that skipped this would draw texts in a font other than the one they
 * were measured in.
 */
#include "app/Window/Browser/CardFace.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "app/Window/Browser/CardGrid.h"
#include "app/Window/Browser/CardSymbols.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr double captionSpacing = 4;
constexpr double starSide = 10;
constexpr double badgeInset = 5;
constexpr double badgePaddingX = 5;
constexpr double badgePaddingY = 2;
constexpr double badgeSymbolSide = 9;
constexpr double badgeSymbolGap = 3;

const QColor& starColour() {
    static const QColor colour(255, 204, 0);
    return colour;
}

}  // namespace

CardText::CardText(QString text, const QFont& font, Qt::TextElideMode elide)
    : text_(std::move(text)), font_(font), elide_(elide) {}

const QStaticText& CardText::fitted(double width) {
    // The stored width starts at -1, so a first call with a width of 0 or more lays the text out.
    if (width != shownFor_) {
        shownFor_ = width;
        const QString shown = QFontMetricsF(font_).elidedText(text_, elide_, std::max(0.0, width));
        shown_ = QStaticText(shown);
        // Without this Qt guesses the format, and a title that looks like markup would be drawn as
        // rich text.
        shown_.setTextFormat(Qt::PlainText);
        shown_.prepare(QTransform(), font_);
    }
    return shown_;
}

double CardFace::captionHeight() { return std::ceil(QFontMetricsF(titleFont()).height()); }

const QFont& CardFace::titleFont() { return Theme::font(); }

const QFont& CardFace::lengthFont() { return Theme::small(); }

const QFont& CardFace::badgeFont() {
    static const QFont font = [] {
        QFont made = Theme::small();
        made.setPixelSize(9);
        made.setWeight(QFont::DemiBold);
        return made;
    }();
    return font;
}

const QFont& CardFace::fontOf(Pass pass) {
    switch (pass) {
    case Pass::badge: return badgeFont();
    case Pass::length: return lengthFont();
    case Pass::still:
    case Pass::title: break;
    }
    return titleFont();
}

void CardFace::paint(QPainter& painter, const QRectF& frame, SkimmedStill& stills, Pass pass) const {
    static const QPen textPen(Theme::text());
    static const QPen secondaryPen(Theme::secondary());
    static const QBrush badgeFill(QColor(0, 0, 0, 153));

    // The painter is shared by all cards, so each sets its own opacity, even when it is 1;
    // otherwise a faint card would dim those after it.
    painter.setOpacity(opacity);
    const QRectF box = CardGrid::still(frame);
    const double top = box.bottom() + CardGrid::captionGap;
    const double height = captionHeight();
    const double left = frame.x() + (star ? starSide + captionSpacing : 0);
    // The same width is asked for in every pass, the length pass included, so the cached layout
    // holds.
    const double lengthWidth = length ? length->fitted(frame.width()).size().width() : 0;
    const double right = frame.right() - lengthWidth;
    switch (pass) {
    case Pass::still:
        stills.paint(painter, box, card, still);
        if (star)
            CardSymbols::paint(painter, QRectF(frame.x(), top, starSide, height), starSide, QStringLiteral("star.fill"),
                               starColour());
        break;
    case Pass::badge:
        if (badge) {
            const QStaticText& text = badge->fitted(box.width());
            const double badgeHeight = text.size().height() + 2 * badgePaddingY;
            const QRectF capsule(box.x() + badgeInset, box.y() + badgeInset,
                                 2 * badgePaddingX + badgeSymbolSide + badgeSymbolGap + text.size().width(), badgeHeight);
            painter.setPen(Qt::NoPen);
            painter.setBrush(badgeFill);
            painter.drawRoundedRect(capsule, badgeHeight / 2, badgeHeight / 2);
            const QRectF symbol(capsule.x() + badgePaddingX, capsule.y(), badgeSymbolSide, badgeHeight);
            CardSymbols::paint(painter, symbol, badgeSymbolSide, badgeSymbol, Theme::text());
            painter.setPen(textPen);
            painter.drawStaticText(QPointF(symbol.right() + badgeSymbolGap, capsule.y() + badgePaddingY), text);
        }
        break;
    case Pass::title:
        if (title) {
            // With a star, a frame from 10 to 210 and a length 30 wide, left is 24 and right is
            // 180, which leaves 180 - 4 - 24 = 152. Whole pixels spare a new layout for changes of
            // a fraction.
            const double room = std::floor(right - (length ? captionSpacing : 0) - left);
            const QStaticText& text = title->fitted(room);
            painter.setPen(textPen);
            painter.drawStaticText(QPointF(left, top + (height - text.size().height()) / 2), text);
        }
        break;
    case Pass::length:
        if (length) {
            const QStaticText& text = length->fitted(frame.width());
            painter.setPen(secondaryPen);
            painter.drawStaticText(QPointF(right, top + (height - text.size().height()) / 2), text);
        }
        break;
    }
}

}  // namespace tarvi
