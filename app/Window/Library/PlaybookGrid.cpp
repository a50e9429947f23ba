#include "app/Window/Library/PlaybookGrid.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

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
}

void PlaybookGrid::setCards(std::vector<PlaybookCard*> cards) {
    if (cards == cards_) return;
    for (PlaybookCard* card : cards_)
        if (std::find(cards.begin(), cards.end(), card) == cards.end()) card->setShown(false);
    cards_ = std::move(cards);
    for (PlaybookCard* card : cards_) {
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
        if (inside.y() <= PlaybookCard::boxHeight(place.width(), shape())) under = cards_[*index];
    }
    if (hovered_ && hovered_ != under) hovered_->leave();
    hovered_ = under;
    if (under) under->hover(inside.x());
}

void PlaybookGrid::mouseMoveEvent(QMouseEvent* event) {
    if (pressed_ && (event->buttons() & Qt::LeftButton) &&
        (event->pos() - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
        PlaybookCard* card = cards_.at(*pressed_);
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
    if (const auto index = cardAt(event->pos())) emit menuAsked(*index, event->globalPos());
}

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
