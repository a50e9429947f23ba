/*
 * Shows a page of clip cards, with an optional card for a whole source before them, and turns
 * presses into clicks, a selection box or a drag. show() rebuilds the cards and lays them out;
 * indices below firstClip() mean the whole source's card, and the others are offset by firstClip()
 * into cards_. The grid knows nothing of the margin, so it is added to frames and taken off points
 * and bands. A press is only noted in pressed_; the move or release that follows decides what it
 * becomes. Picks and the held clip live in the editor, with a sorted copy of the picks kept here
 * for painting.
 */
#include "app/Window/Browser/ClipCards.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "app/Editor/DraggedFootage.h"
#include "app/Editor/Editor.h"
#include "app/Editor/Timecode.h"
#include "app/Editor/UiPort.h"
#include "app/Window/Browser/ClipMenu.h"
#include "app/Window/Controls/FocusedKeys.h"
#include "app/Window/Theme.h"
#include "app/Window/Controls/ShapedText.h"

namespace tarvi {

namespace {

// Takes a copy because the order of the picks matters elsewhere: endLasso() holds the last of
// them.
std::vector<Uuid> sorted(std::vector<Uuid> ids) {
    std::ranges::sort(ids);
    return ids;
}

// The ids must already be sorted, as sorted() leaves them.
bool contains(const std::vector<Uuid>& sortedIds, const Uuid& id) { return std::ranges::binary_search(sortedIds, id); }

// Rectangles that meet or touch; a box of no width or height still meets what it crosses.
bool meet(const QRectF& a, const QRectF& b) {
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

}  // namespace

ClipCards::ClipCards(Editor& editor, QWidget* parent) : CardScroll(editor, parent) {
    FocusedKeys::walkable(*this);
    takePicks();
    connect(&editor_, &Editor::pickedClipsChanged, this, &ClipCards::takePicks);
}

// Sorting once per change lets picked() use a binary search for each card painted. The constructor
// calls this itself, since the signal reports only later changes.
void ClipCards::takePicks() {
    pickedSorted_ = sorted(editor_.pickedClips());
    viewport()->update();
}

// The card of the whole source is made anew only when the source differs, so showing the same one
// again keeps the existing object, while the clip cards and their text layouts are always rebuilt.
void ClipCards::show(const std::vector<Clip>& clips, const std::optional<Source>& whole) {
    cards_.clear();
    cards_.reserve(clips.size());
    for (const Clip& clip : clips) {
        cards_.push_back({clip, CardText(ShapedText::prefix(editor_.title(clip)), CardFace::titleFont()),
                          CardText(QString::fromStdString(Timecode::clock(clip.end - clip.start)), CardFace::lengthFont())});
    }
    if (whole && !(whole_ && whole_->source() == *whole))
        whole_.emplace(editor_, *whole);
    else if (!whole)
        whole_.reset();
    relayout();
}

double ClipCards::layOut(double width) {
    grid_ = CardGrid(width - 2 * margin, firstClip() + cards_.size(), CardFace::captionHeight());
    // add() appends, so the rows start afresh; otherwise each layout would number its cards after
    // those of the one before.
    rows_ = CardRows();
    rows_.add(grid_, {margin, margin});
    return grid_.height() + 2 * margin;
}

QRectF ClipCards::frameAt(std::size_t index) const { return grid_.frame(index).translated(margin, margin); }

std::optional<std::size_t> ClipCards::indexAt(const QPointF& content) const {
    return grid_.at(content - QPointF(margin, margin));
}

std::optional<QRectF> ClipCards::frameOf(const Uuid& card) const {
    if (whole_ && whole_->source().id == card) return frameAt(0);
    for (std::size_t i = 0; i < cards_.size(); ++i)
        if (cards_[i].clip.id == card) return frameAt(firstClip() + i);
    return std::nullopt;
}

bool ClipCards::picked(const Uuid& clip) const { return editor_.heldClip() == clip || contains(pickedSorted_, clip); }

// The face points at texts inside cards_, so it must be used before cards_ changes. The still
// rests on the clip's first mark, or on its start when it has none.
CardFace ClipCards::faceOf(std::size_t index) {
    if (index < firstClip()) return whole_->face();
    Card& card = cards_[index - firstClip()];
    const Clip& clip = card.clip;
    const bool dim = clip.rating == -1 || editor_.missing().contains(clip.source);
    return {.card = clip.id,
            .still = {clip.source, {clip.start, clip.end}, clip.marks.empty() ? clip.start : clip.marks.front(),
                      picked(clip.id)},
            .star = clip.rating == 1,
            .title = &card.title,
            .length = &card.length,
            .opacity = dim ? CardFace::dimmed : 1.0};
}

void ClipCards::paintContent(QPainter& painter, const QRectF& visible) {
    // rows() works in the grid's own coordinates, hence the margin taken off both ends.
    const auto [first, last] = grid_.rows(visible.top() - margin, visible.bottom() - margin);
    CardFace::paintAll(painter, stills(), first, last, [this](std::size_t index, QRectF& frame) {
        frame = frameAt(index);
        return faceOf(index);
    });
    // Drawn after the cards so that it lies over them; paintAll() has put the opacity back to 1 by
    // then.
    if (box_) {
        static const QBrush fill(Theme::faded(Theme::picked(), 0.12));
        static const QPen edge(Theme::picked(), 1);
        painter.setPen(Qt::NoPen);
        painter.fillRect(*box_, fill);
        painter.setPen(edge);
        painter.setBrush(Qt::NoBrush);
        // Half the pen's width is taken off each side, which keeps the edge inside the box.
        painter.drawRect(box_->adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

std::optional<CardScroll::Hit> ClipCards::cardAt(const QPointF& content) const {
    const std::optional<std::size_t> index = indexAt(content);
    if (!index) return std::nullopt;
    if (*index < firstClip()) return Hit{whole_->source().id, frameAt(0), whole_->shown()};
    const Clip& clip = cards_[*index - firstClip()].clip;
    return Hit{clip.id,
               frameAt(*index),
               {clip.source, {clip.start, clip.end}, clip.marks.empty() ? clip.start : clip.marks.front(), false}};
}

QString ClipCards::help(const Uuid& card) const {
    if (whole_ && whole_->source().id == card) return whole_->help();
    for (const Card& each : cards_)
        if (each.clip.id == card) return QString::fromStdString(each.clip.tag());
    return {};
}

std::optional<std::size_t> ClipCards::keyedCard() const {
    if (const std::optional<Uuid>& held = editor_.heldClip()) {
        for (std::size_t i = 0; i < cards_.size(); ++i)
            if (cards_[i].clip.id == *held) return firstClip() + i;
        // A held clip without a card here means no keyed card, even if its source is the one shown
        // whole.
        return std::nullopt;
    }
    if (whole_ && editor_.heldSource() == whole_->source().id) return 0;
    return std::nullopt;
}

// The order passed on is that of the editor's browsed() list, not of cards_.
void ClipCards::clickClip(const Uuid& clip) {
    std::vector<Uuid> order;
    for (const Clip& each : editor_.browsed()) order.push_back(each.id);
    editor_.click(clip, order);
}

void ClipCards::stepOnto(std::size_t index) {
    if (index < firstClip())
        whole_->click();
    else
        clickClip(cards_[index - firstClip()].clip.id);
}

void ClipCards::mousePressEvent(QMouseEvent* event) {
    pressed_ = Pressed::nothing;
    pressedClip_.reset();
    if (event->button() != Qt::LeftButton) return;
    pressedAt_ = toContent(event->position());
    if (const std::optional<std::size_t> index = indexAt(pressedAt_)) {
        if (*index < firstClip()) {
            pressed_ = Pressed::whole;
        } else {
            pressed_ = Pressed::clip;
            // Kept as an id rather than an index, so that a show() between press and release
            // cannot turn the click onto another clip.
            pressedClip_ = cards_[*index - firstClip()].clip.id;
        }
    } else if (pressedAt_.y() >= 0 && pressedAt_.y() <= contentHeight()) {
        // Presses beyond the content's height stay `nothing`: they neither start a box nor let go
        // of the held clip.
        pressed_ = Pressed::background;
    }
}

void ClipCards::mouseMoveEvent(QMouseEvent* event) {
    // While the left button is down the base class is not called, so stills are not skimmed during
    // a drag or a box.
    if (!(event->buttons() & Qt::LeftButton)) {
        CardScroll::mouseMoveEvent(event);
        return;
    }
    const QPointF at = toContent(event->position());
    const double moved = std::hypot(at.x() - pressedAt_.x(), at.y() - pressedAt_.y());
    // Once the box exists the distance no longer counts, so it can shrink back to its starting
    // point.
    if (pressed_ == Pressed::background && (box_ || moved >= lassoStart)) {
        lasso(at);
    } else if (pressed_ == Pressed::clip && moved >= QApplication::startDragDistance()) {
        const Uuid clip = *pressedClip_;
        // Cleared before the drag, which runs its own event loop, so that a release arriving later
        // is not taken for a click.
        pressed_ = Pressed::nothing;
        dragCard(clip);
    }
}

void ClipCards::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The press is over before its action runs. Clicking on release leaves the picks alone when a
    // press turns into a drag.
    const Pressed pressed = std::exchange(pressed_, Pressed::nothing);
    switch (pressed) {
    case Pressed::clip: clickClip(*pressedClip_); break;
    case Pressed::whole: whole_->click(); break;
    case Pressed::background:
        if (box_) {
            endLasso();
        } else {
            editor_.setInspecting(Inspecting::browser);
            editor_.hold(std::nullopt);
        }
        break;
    case Pressed::nothing: break;
    }
}

// Called for each move while the box is drawn. The first call notes the picks to keep, those
// present when Command or Shift is held and none otherwise; later calls must not, as the editor's
// picks then include the box's own.
void ClipCards::lasso(const QPointF& to) {
    if (!box_) {
        const UiPort::Modifiers held = editor_.ui().modifiers();
        before_ = held.command || held.shift ? editor_.pickedClips() : std::vector<Uuid>{};
        beforeSorted_ = sorted(before_);
    }
    box_ = QRectF(QPointF(std::min(pressedAt_.x(), to.x()), std::min(pressedAt_.y(), to.y())),
                  QPointF(std::max(pressedAt_.x(), to.x()), std::max(pressedAt_.y(), to.y())));
    // Starting from the noted picks each time drops cards the box has left: with A kept, a box
    // over A and B gives A, B, and once it leaves B gives A again.
    std::vector<Uuid> picks = before_;
    const auto [first, last] = grid_.rows(box_->top() - margin, box_->bottom() - margin);
    // The rows only narrow the search; a box may cover part of a row, so each card is still
    // tested. The whole source's card is skipped.
    for (std::size_t index = std::max(first, firstClip()); index < last; ++index) {
        const Uuid& id = cards_[index - firstClip()].clip.id;
        if (meet(frameAt(index), *box_) && !contains(beforeSorted_, id)) picks.push_back(id);
    }
    editor_.setPickedClips(std::move(picks));
    viewport()->update();
}

// Ends the box and holds the last pick, or nothing if there is none. Kept picks come first and the
// box's cards follow in card order, so keeping A and boxing C and D holds D.
void ClipCards::endLasso() {
    box_.reset();
    viewport()->update();
    editor_.setInspecting(Inspecting::browser);
    const std::vector<Uuid> result = editor_.pickedClips();
    const std::optional<Uuid> last = result.empty() ? std::nullopt : std::optional(result.back());
    if (last != editor_.heldClip()) editor_.hold(last);
    // The picks were copied before hold() and are set again after it, so they end as the box left
    // them whatever hold() does to them.
    editor_.setPickedClips(result);
}

void ClipCards::dragCard(const Uuid& clip) {
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(DraggedFootage::of(clip, editor_).text()));
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data.
    drag->setMimeData(data);
    if (const std::optional<QRectF> frame = frameOf(clip)) {
        const QRect shown = QRectF(toViewport(frame->topLeft()), frame->size()).toAlignedRect();
        drag->setPixmap(viewport()->grab(shown));
        // Keeps the picture under the pointer where the card was pressed: a press at (120, 80) on
        // a card at (100, 50) gives (20, 30).
        drag->setHotSpot(toViewport(pressedAt_).toPoint() - shown.topLeft());
    }
    drag->exec(Qt::CopyAction);
}

void ClipCards::contextMenuEvent(QContextMenuEvent* event) {
    // By keys, the menu is the held card's.
    const std::optional<std::size_t> index =
        event->reason() == QContextMenuEvent::Keyboard ? keyedCard() : indexAt(toContent(event->pos()));
    // The card of a whole source opens no menu here.
    if (!index || *index < firstClip()) return;
    ClipMenu menu(editor_, cards_[*index - firstClip()].clip, this);
    menu.exec(event->globalPos());
}

}  // namespace tarvi
