#pragma once

#include <optional>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "core/Format/Video.h"

namespace tarvi {

class PlaybookCard;

// The playbook cards laid out in as many columns as fit, each column within a band of widths,
// painted by the widget itself: only cards in view are painted, and only they are told that they
// are shown. The pointer goes to the card under it. The keys walk the cards as a list's: the
// arrows, Home, End, Page Up and Page Down pick a card, from the first when none is picked yet,
// and the menu key opens the picked card's menu. Main thread only.
class PlaybookGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr double kPadding = 10;
    static constexpr double kColumnSpacing = 8;
    static constexpr double kRowSpacing = 10;
    static constexpr double kDragWidth = 90;

    struct Band {
        double narrowest = 0;
        double widest = 0;
        bool operator==(const Band&) const = default;
    };
    // 104 to 150 points for no video or a vertical one, else 150 to 220.
    static Band bandFor(std::optional<Video::Aspect> aspect);

    explicit PlaybookGrid(QWidget* parent = nullptr);

    // The cards in order; the grid does not own them.
    void setCards(std::vector<PlaybookCard*> cards);
    const std::vector<PlaybookCard*>& cards() const { return cards_; }
    // The open video's aspect, none when no video is open.
    void setAspect(std::optional<Video::Aspect> aspect);

    int columns() const { return columns_; }
    double columnWidth() const { return columnWidth_; }
    QRectF cardRect(std::size_t index) const;
    // The card under a point of the widget; none between cards.
    std::optional<std::size_t> cardAt(QPointF point) const;
    // Tells every card whether it is in view now.
    void refreshShown();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    // A context menu for the card at the index, at a global position.
    void menuAsked(std::size_t index, QPoint global);
    // The keys picked the card standing there, in the grid's coordinates, to be brought in view.
    void keyed(QRect card);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Columns {
        int count = 1;
        double width = 0;
        double left = 0;
    };
    Columns columnsFor(double width) const;
    void arrange();
    Video::Aspect shape() const { return aspect_.value_or(Video::Aspect::vertical); }
    // Moves the skim to the card under the point, leaving the one it was on.
    void point(QPointF at);
    void startDrag(PlaybookCard& card);
    // The card the keys act on: the picked one, else the first; none without cards.
    std::optional<std::size_t> keyedCard() const;
    // Where the key takes the keys from the keyed card; none for a key that walks nothing.
    std::optional<std::size_t> steppedTo(int key) const;

    std::vector<PlaybookCard*> cards_;
    std::optional<Video::Aspect> aspect_;
    int columns_ = 1;
    double columnWidth_ = 0;
    double left_ = kPadding;
    QPointer<PlaybookCard> hovered_;
    std::optional<std::size_t> pressed_;
    QPoint pressedAt_;
};

}  // namespace tarvi
