#pragma once

#include <optional>

#include <QAbstractScrollArea>

#include "app/Window/Browser/CardRows.h"
#include "app/Window/Browser/SkimmedStill.h"

namespace tarvi {

class Editor;

// The scrolling frame of a browser page of painted cards: it scrolls the content vertically over
// the pane's colour, paints only what is in sight, skims the still under the pointer and shows
// the help of the card under it. A page lays its cards out in content coordinates (which scroll
// with the content) and says which card lies where. A page walked by keys also lays its cards out
// as rows (`rows_`), says which card the keys are on and steps onto a card as a click on it does:
// the arrows, Home, End and the page keys then walk it, each step scrolled into sight, and the
// menu opened by keys stands at the card the keys are on. Main thread only.
class CardScroll : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit CardScroll(Editor& editor, QWidget* parent = nullptr);

    SkimmedStill& stills() { return *stills_; }
    // A point of the viewport in content coordinates, and back.
    QPointF toContent(const QPointF& point) const;
    QPointF toViewport(const QPointF& point) const;

protected:
    // A card under a point: its identity, its frame and what its still shows.
    struct Hit {
        Uuid card;
        QRectF frame;
        SkimmedStill::Shown shown;
    };

    // Lays the cards out for a content width; the content's height.
    virtual double layOut(double width) = 0;
    virtual void paintContent(QPainter& painter, const QRectF& visible) = 0;
    virtual std::optional<Hit> cardAt(const QPointF& content) const = 0;
    virtual QString help(const Uuid& card) const = 0;

    // For a page walked by keys: the card the keys are on (the one shown held), if any, and a step
    // onto a card, which does what a click on it does (with the modifier keys held).
    virtual std::optional<std::size_t> keyedCard() const { return std::nullopt; }
    virtual void stepOnto(std::size_t) {}

    // Lays the content out again (after the cards changed) and repaints.
    void relayout();
    // Scrolls as little as needed to bring a content rectangle into sight, `margin` around it.
    void reveal(const QRectF& content, double margin);
    double contentHeight() const { return contentHeight_; }

    Editor& editor_;
    // The cards as the keys walk them, laid out by a page walked by keys in layOut(); none on a page
    // that is not walked.
    CardRows rows_;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The frame of the card the keys are on, in the pane, for the menu opened by keys.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    // Skims the still under the viewport point, or lets go of the one skimmed.
    void skimAt(const std::optional<QPointF>& point);

    SkimmedStill* stills_;  // a child of the viewport
    double contentHeight_ = 0;
};

}  // namespace tarvi
