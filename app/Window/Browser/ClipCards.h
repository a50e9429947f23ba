#pragma once

#include <optional>
#include <vector>

#include "app/Window/Browser/CardFace.h"
#include "app/Window/Browser/CardGrid.h"
#include "app/Window/Browser/CardScroll.h"
#include "app/Window/Browser/WholeSourceCard.h"
#include "core/Format/Clip.h"
#include "core/Format/Source.h"

namespace tarvi {

// The cards form of the browser's clip pages: a grid of clip cards, led on a source's page by the
// source's whole card. Clicks pick and hold clips (with the modifier keys held); a box drawn from
// the background (the lasso) picks the cards it meets, live; a card drags its footage text and
// opens the clip menu. Picks and the held clip live in the editor. The arrows, Home, End and the
// page keys walk the cards as clicks would (Shift as a Shift-click); the clip menu opens by keys at
// the held card. Main thread only.
class ClipCards : public CardScroll {
    Q_OBJECT

public:
    // The grid's margin on every side; the background that takes clicks is the grid and it.
    static constexpr double margin = 10;
    // A press must move this far to draw a lasso.
    static constexpr double lassoStart = 4;

    explicit ClipCards(Editor& editor, QWidget* parent = nullptr);

    // The cards to show, in the browser's order, and the source whose whole card leads them.
    void show(const std::vector<Clip>& clips, const std::optional<Source>& whole);

    // A card's frame in content coordinates (the whole card's under its source's id).
    std::optional<QRectF> frameOf(const Uuid& card) const;
    // The lasso box while one is drawn, in content coordinates.
    const std::optional<QRectF>& box() const { return box_; }

protected:
    double layOut(double width) override;
    void paintContent(QPainter& painter, const QRectF& visible) override;
    std::optional<Hit> cardAt(const QPointF& content) const override;
    QString help(const Uuid& card) const override;
    // The card the keys walk from: the held clip's, or the whole card while its source is held.
    std::optional<std::size_t> keyedCard() const override;
    // Picks the card at a grid index, as a click on it does.
    void stepOnto(std::size_t index) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Card {
        Clip clip;
        CardText title;
        CardText length;
    };
    // What a press began on.
    enum class Pressed { nothing, clip, whole, background };

    std::size_t firstClip() const { return whole_ ? 1 : 0; }
    // The clip card at a grid index.
    QRectF frameAt(std::size_t index) const;
    std::optional<std::size_t> indexAt(const QPointF& content) const;
    bool picked(const Uuid& clip) const;
    // Picks a clip as a click on it does.
    void clickClip(const Uuid& clip);
    CardFace faceOf(std::size_t index);
    void lasso(const QPointF& to);
    void endLasso();
    void dragCard(const Uuid& clip);
    void takePicks();

    std::vector<Card> cards_;
    std::optional<WholeSourceCard> whole_;
    CardGrid grid_;
    // The editor's picks, sorted, for the look-ups of a paint.
    std::vector<Uuid> pickedSorted_;

    Pressed pressed_ = Pressed::nothing;
    std::optional<Uuid> pressedClip_;
    QPointF pressedAt_;
    std::optional<QRectF> box_;
    // The picks the lasso keeps (those made before it, when it began with Ctrl or Shift), in their
    // order and sorted.
    std::vector<Uuid> before_;
    std::vector<Uuid> beforeSorted_;
};

}  // namespace tarvi
