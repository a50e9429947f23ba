#pragma once

#include <memory>
#include <optional>

#include <QMenu>
#include <QStringList>
#include <vector>

#include "app/Window/Browser/CardFace.h"
#include "app/Window/Browser/CardGrid.h"
#include "app/Window/Browser/CardScroll.h"
#include "core/Format/Source.h"

namespace tarvi {

// The browser's Sources page: the project's sources as cards, group by group (a header over each
// group only when two or more groups hold sources). A card skims the whole footage, counts the
// clips of a source whose click opens its own clips page, and opens the source when clicked; its
// menu shows the clips, holds the whole of it, shows the file or copies its name. The arrows,
// Home, End and the page keys walk the cards, group after group, each step holding what a click
// holds; a card whose click would open its clips page has its whole source held instead, so that
// the walk stays on the page. Return opens the card as a click does, and the menu opens by keys at
// the card held. Main thread only.
class SourceCards : public CardScroll {
    Q_OBJECT

public:
    static constexpr double inset = 10;
    static constexpr double spacing = 6;
    static constexpr double headerGap = 4;

    explicit SourceCards(Editor& editor, QWidget* parent = nullptr);

    // Reads the project's groups, sources and clips again.
    void refresh();

    // A source's card frame in content coordinates.
    std::optional<QRectF> frameOf(const Uuid& source) const;
    // The group headers drawn, in order.
    QStringList headers() const;
    // The menu of a source's card.
    std::unique_ptr<QMenu> menuFor(const Uuid& source);

protected:
    double layOut(double width) override;
    void paintContent(QPainter& painter, const QRectF& visible) override;
    std::optional<Hit> cardAt(const QPointF& content) const override;
    QString help(const Uuid& card) const override;
    // The card shown held.
    std::optional<std::size_t> keyedCard() const override;
    // Holds what a click on the card holds; where a click would open the card's clips page, its
    // whole source instead.
    void stepOnto(std::size_t index) override;
    // Return opens the card held, as a click on it does.

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Card {
        Source source;
        std::size_t clips = 0;
        // The clip count opens the source's own page rather than holding something.
        bool clipPage = false;
        double rest = 0;
        CardText badge;
        CardText name;
        CardText length;
    };
    struct Group {
        std::optional<CardText> header;
        double headerTop = 0;
        double gridTop = 0;
        std::size_t first = 0;  // into cards_
        CardGrid grid;
    };

    const Card* cardOf(const Uuid& source) const;
    // Whether the card shows as held: its source held whole, or, where a click on it holds a clip,
    // that clip held (`heldClipSource` is the held clip's source).
    bool held(const Card& card, const std::optional<Uuid>& heldClipSource) const;
    std::optional<Uuid> heldClipSource() const;
    std::optional<std::size_t> indexAt(const QPointF& content) const;
    QRectF frameAt(const Group& group, std::size_t index) const;
    CardFace faceOf(Card& card, const std::optional<Uuid>& heldClipSource);

    std::vector<Card> cards_;
    std::vector<Group> groups_;
    std::optional<Uuid> pressed_;
};

}  // namespace tarvi
