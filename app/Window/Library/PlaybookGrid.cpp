/*
 * Places cards in rows and columns from three stored values, the column count, the column width
 * and the left edge, which arrange() recomputes when the cards, the aspect or the width change.
 * Painting, hit testing, key steps and repaint areas build on the same values, so they agree as
 * long as these are set together. Presses and keys end in click() on a card. The cards are held by
 * plain pointers, so a card has to be taken out of the list before it is destroyed.
 */
#include "app/Window/Library/PlaybookGrid.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include "app/Window/Controls/FocusedKeys.h"
#include "app/Window/Library/PlaybookCard.h"
#include "app/Window/Theme.h"

namespace tarvi {

PlaybookGrid::Band PlaybookGrid::bandFor(std::optional<Video::Aspect> aspect) {
    if (!aspect || *aspect == Video::Aspect::vertical) return {104, 150};
    return {150, 220};
}

PlaybookGrid::PlaybookGrid(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFocusPolicy(Qt::StrongFocus);
    FocusedKeys::walkable(*this);
}

void PlaybookGrid::setCards(std::vector<PlaybookCard*> cards) {
    if (cards == cards_) return;
    // Cards left out are told before the list is replaced, so they must still exist at this point.
    for (PlaybookCard* card : cards_)
        if (std::find(cards.begin(), cards.end(), card) == cards.end()) card->setShown(false);
    cards_ = std::move(cards);
    for (PlaybookCard* card : cards_) {
        // A card that stays in the list would otherwise gain a second connection with each new
        // list. The slot looks the card up again when the signal comes, since its index can
        // change; a card no longer listed repaints nothing.
        disconnect(card, nullptr, this, nullptr);
        connect(card, &PlaybookCard::changed, this, [this, card] {
            const auto at = std::find(cards_.begin(), cards_.end(), card);
            if (at != cards_.end()) update(cardRect(static_cast<std::size_t>(at - cards_.begin())).toAlignedRect());
        });
    }
    arrange();
}

void PlaybookGrid::setAspect(std::optional<Video::Aspect> aspect) {
    if (aspect == aspect_) return;
    aspect_ = aspect;
    arrange();
}

// n columns take n widths and n - 1 gaps, so adding one gap to the room lets a plain division
// count them. At width 400 with the 104 to 150 band: room 380, floor(388 / 112) = 3 columns of
// (380 - 16) / 3 = 121.3, left edge 10. At width 220 there is 1 column, held to 150 and centred
// with a left edge of 35. Below 124 the single column keeps 104 and runs into the right padding.
PlaybookGrid::Columns PlaybookGrid::columnsFor(double width) const {
    const Band band = bandFor(aspect_);
    const double room = std::max(0.0, width - 2 * kPadding);
    const int count = std::max(1, static_cast<int>(std::floor((room + kColumnSpacing) / (band.narrowest + kColumnSpacing))));
    const double each = std::clamp((room - kColumnSpacing * (count - 1)) / count, band.narrowest, band.widest);
    const double used = count * each + (count - 1) * kColumnSpacing;
    return {count, each, std::max(kPadding, (width - used) / 2)};
}

void PlaybookGrid::arrange() {
    const Columns columns = columnsFor(width());
    columns_ = columns.count;
    columnWidth_ = columns.width;
    left_ = columns.left;
    for (PlaybookCard* card : cards_) card->setWidth(columnWidth_);
    updateGeometry();
    update();
    refreshShown();
}

// Fills row by row: with 3 columns, index 4 stands in column 1 of row 1. columns_ is at least 1,
// so the division holds.
QRectF PlaybookGrid::cardRect(std::size_t index) const {
    const QSizeF card = PlaybookCard::size(columnWidth_, shape());
    const auto column = static_cast<double>(index % static_cast<std::size_t>(columns_));
    const auto row = static_cast<double>(index / static_cast<std::size_t>(columns_));
    return {left_ + column * (columnWidth_ + kColumnSpacing), kPadding + row * (card.height() + kRowSpacing),
            card.width(), card.height()};
}

std::optional<std::size_t> PlaybookGrid::cardAt(QPointF point) const {
    for (std::size_t i = 0; i < cards_.size(); ++i)
        if (cardRect(i).contains(point)) return i;
    return std::nullopt;
}

// Works from the width asked about, not from the stored columns, as a layout may try widths the
// grid does not have. 7 cards in 3 columns make 3 rows with 2 gaps; no cards leave just the
// padding, 20.
int PlaybookGrid::heightForWidth(int width) const {
    const Columns columns = columnsFor(width);
    const auto count = static_cast<double>(cards_.size());
    const double rows = std::ceil(count / columns.count);
    const double card = PlaybookCard::size(columns.width, shape()).height();
    const double inside = rows > 0 ? rows * card + (rows - 1) * kRowSpacing : 0;
    return static_cast<int>(std::ceil(inside + 2 * kPadding));
}

QSize PlaybookGrid::sizeHint() const {
    const int width = std::max(this->width(), 400);
    return {width, heightForWidth(width)};
}

// visibleRegion() is cut down by the parents, so in a scroll area it is the part on view.
// Scrolling brings neither a resize nor a show event, so this has to be called after it.
void PlaybookGrid::refreshShown() {
    const QRect seen = isVisible() ? visibleRegion().boundingRect() : QRect();
    for (std::size_t i = 0; i < cards_.size(); ++i)
        cards_[i]->setShown(!seen.isEmpty() && cardRect(i).intersects(seen));
}

bool PlaybookGrid::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto index = cardAt(help->pos())) {
            const QRectF place = cardRect(*index);
            QToolTip::showText(help->globalPos(), cards_[*index]->tooltip(help->pos() - place.topLeft(), shape()), this,
                               place.toAlignedRect());
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

std::optional<std::size_t> PlaybookGrid::keyedCard() const {
    if (cards_.empty()) return std::nullopt;
    const auto picked = std::ranges::find_if(cards_, [](const PlaybookCard* card) { return card->isPicked(); });
    return picked == cards_.end() ? 0 : static_cast<std::size_t>(picked - cards_.begin());
}

std::optional<std::size_t> PlaybookGrid::steppedTo(int key) const {
    const std::optional<std::size_t> keyed = keyedCard();
    if (!keyed) return std::nullopt;
    const std::size_t from = *keyed;
    const std::size_t last = cards_.size() - 1;
    const auto columns = static_cast<std::size_t>(std::max(columns_, 1));
    const double rowHeight = PlaybookCard::size(columnWidth_, shape()).height() + kRowSpacing;
    const double seen = visibleRegion().boundingRect().height();
    // A page is the whole rows in view: a height of 500 with rows of 210 gives 2 rows, so 6 cards
    // in 3 columns. A view lower than one row still moves by one.
    const std::size_t page = columns * static_cast<std::size_t>(std::clamp(std::floor(seen / rowHeight), 1.0, 1e6));
    const bool nothingPicked = std::ranges::none_of(cards_, [](const PlaybookCard* card) { return card->isPicked(); });
    std::optional<std::size_t> to;
    switch (key) {
    case Qt::Key_Left: to = from == 0 ? from : from - 1; break;
    case Qt::Key_Right: to = std::min(from + 1, last); break;
    case Qt::Key_Up: to = from >= columns ? from - columns : from; break;
    // Down into a short last row lands on the last card: of 8 cards in 3 columns, index 5 goes to
    // 7. From the last row it stays.
    case Qt::Key_Down: to = from / columns < last / columns ? std::min(from + columns, last) : from; break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = last; break;
    case Qt::Key_PageUp: to = from >= page ? from - page : 0; break;
    case Qt::Key_PageDown: to = std::min(from + page, last); break;
    // Returned before the rule for nothing picked, so an unrelated key does not pick the first
    // card.
    default: return std::nullopt;
    }
    // The first key with nothing picked picks the first card.
    return nothingPicked ? 0 : to;
}

void PlaybookGrid::keyPressEvent(QKeyEvent* event) {
    const std::optional<std::size_t> to = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier
                                              ? steppedTo(event->key())
                                              : std::nullopt;
    if (!to) {
        QWidget::keyPressEvent(event);
        return;
    }
    cards_[*to]->click();
    update();
    emit keyed(cardRect(*to).toAlignedRect());
    event->accept();
}

// Qt opens a keyboard context menu at the centre of this rectangle, so contextMenuEvent() finds
// the keyed card under the event's position.
QVariant PlaybookGrid::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query != Qt::ImCursorRectangle) return QWidget::inputMethodQuery(query);
    const std::optional<std::size_t> keyed = keyedCard();
    return keyed ? cardRect(*keyed).toAlignedRect() : QRect();
}

void PlaybookGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        const QRectF place = cardRect(i);
        if (!event->rect().intersects(place.toAlignedRect())) continue;
        painter.save();
        painter.translate(place.topLeft());
        cards_[i]->paint(painter, shape());
        painter.restore();
    }
}

void PlaybookGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void PlaybookGrid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refreshShown();
}

void PlaybookGrid::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    for (PlaybookCard* card : cards_) card->setShown(false);
}

void PlaybookGrid::point(QPointF at) {
    PlaybookCard* under = nullptr;
    QPointF inside;
    if (const auto index = cardAt(at)) {
        const QRectF place = cardRect(*index);
        inside = at - place.topLeft();
        // Only the part down to boxHeight() skims; the rest of the card counts as no card.
        if (inside.y() <= PlaybookCard::boxHeight(place.width(), shape())) under = cards_[*index];
    }
    if (hovered_ && hovered_ != under) hovered_->leave();
    hovered_ = under;
    if (under) under->hover(inside.x());
}

void PlaybookGrid::mouseMoveEvent(QMouseEvent* event) {
    // pressed_ outlives the release of the button, so the button test is what keeps a later plain
    // move from starting a drag.
    if (pressed_ && (event->buttons() & Qt::LeftButton) &&
        (event->pos() - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
        PlaybookCard* card = cards_.at(*pressed_);
        // Cleared first because the drag runs its own event loop until the drop.
        pressed_.reset();
        startDrag(*card);
        return;
    }
    point(event->position());
}

void PlaybookGrid::mousePressEvent(QMouseEvent* event) {
    pressed_.reset();
    if (event->button() != Qt::LeftButton) return;
    if (const auto index = cardAt(event->position())) {
        pressed_ = index;
        pressedAt_ = event->pos();
        cards_[*index]->click();
        update();
    }
}

void PlaybookGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (const auto index = cardAt(event->position())) {
        cards_[*index]->doubleClick();
        update();
    }
}

void PlaybookGrid::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (hovered_) hovered_->leave();
    hovered_.clear();
}

void PlaybookGrid::contextMenuEvent(QContextMenuEvent* event) {
    if (const auto index = cardAt(event->pos())) {
        // By the keys, the card the menu is for is marked, as the keys' card always is.
        if (event->reason() == QContextMenuEvent::Keyboard && !cards_[*index]->isPicked()) {
            cards_[*index]->click();
            update();
        }
        emit menuAsked(*index, event->globalPos());
    }
}

// The QDrag takes the mime data, and Qt deletes the QDrag after the drop. The picture is optional:
// when the resting frame is null, the drag starts without one.
void PlaybookGrid::startDrag(PlaybookCard& card) {
    auto* data = new QMimeData;
    data->setText(card.item().dragged());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    if (const QImage resting = card.frame(card.restingStep()); !resting.isNull())
        drag->setPixmap(QPixmap::fromImage(resting.scaledToWidth(static_cast<int>(kDragWidth), Qt::SmoothTransformation)));
    drag->exec(Qt::CopyAction);
}

}  // namespace tarvi
