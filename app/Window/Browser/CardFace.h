#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QStaticText>
#include <QString>
#include <QStringView>

#include "app/Window/Browser/SkimmedStill.h"

namespace tarvi {

// One line of a card's text, shortened to the room it gets; it is laid out again only when that
// room changes, so a steady paint lays out nothing.
class CardText {
public:
    CardText() = default;
    CardText(QString text, const QFont& font, Qt::TextElideMode elide = Qt::ElideRight);

    const QString& text() const { return text_; }
    // The text as drawn within `width`.
    const QStaticText& fitted(double width);

private:
    QString text_;
    QFont font_;
    Qt::TextElideMode elide_ = Qt::ElideRight;
    QStaticText shown_;
    double shownFor_ = -1;
};

// What a browser card draws: its skimmed still with an optional badge over the top-left corner,
// then a caption row of an optional star, the title and the length at the right end. A card of
// something rejected or missing is drawn faint.
//
// A view paints its cards in passes, each pass over every card in sight, so that each font is set
// once per paint rather than once per card.
struct CardFace {
    static constexpr double dimmed = 0.45;
    enum class Pass { still, badge, title, length };
    static constexpr Pass passes[] = {Pass::still, Pass::badge, Pass::title, Pass::length};

    Uuid card;
    SkimmedStill::Shown still;
    QStringView badgeSymbol;
    CardText* badge = nullptr;
    bool star = false;
    CardText* title = nullptr;
    CardText* length = nullptr;
    double opacity = 1;

    // The height of a caption row.
    static double captionHeight();
    // The fonts of the three texts.
    static const QFont& titleFont();
    static const QFont& lengthFont();
    static const QFont& badgeFont();
    // The font a pass writes in; the view sets it before the pass.
    static const QFont& fontOf(Pass pass);

    void paint(QPainter& painter, const QRectF& frame, SkimmedStill& stills, Pass pass) const;

    // Paints the cards from `first` to `last` (past the end) in every pass; `faceOf(index, frame)`
    // gives a card's face and sets its frame.
    template <typename FaceOf>
    static void paintAll(QPainter& painter, SkimmedStill& stills, std::size_t first, std::size_t last, FaceOf faceOf) {
        for (const Pass pass : passes) {
            painter.setFont(fontOf(pass));
            QRectF frame;
            for (std::size_t index = first; index < last; ++index) {
                const CardFace face = faceOf(index, frame);
                face.paint(painter, frame, stills, pass);
            }
        }
        painter.setOpacity(1);
    }
};

}  // namespace tarvi
