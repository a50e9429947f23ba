/*
 * Turns the project's sources into a page of cards, and the clicks, keys and menu picks on them
 * into calls on the editor. A refresh rebuilds two lists: the cards, group after group, and the
 * groups, each holding the index of its first card. Layout then gives each group its header
 * position and its grid. Painting, hit tests and frames read those positions, turning a place
 * within a group into a place in the card list by adding the group's first index. Whatever has to
 * last from one event to the next is kept as a source id, not as an index.
 */
#include "app/Window/Browser/SourceCards.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <unordered_map>

#include "app/Editor/Editor.h"
#include "app/Editor/Timecode.h"
#include "app/Editor/UiPort.h"
#include "app/Window/Controls/FocusedKeys.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

// The font's height may be a fraction; rounded up, 16.2 takes 17, so the text keeps its full
// height and adds no fraction to the positions below.
double headerHeight() { return std::ceil(QFontMetricsF(Theme::title()).height()); }

}  // namespace

SourceCards::SourceCards(Editor& editor, QWidget* parent) : CardScroll(editor, parent) {
    FocusedKeys::walkable(*this);
    refresh();
}

// Both lists are built anew, so an index or a card pointer from before the call no longer holds
// after it.
void SourceCards::refresh() {
    const Project& project = editor_.project();
    struct Clips {
        std::size_t count = 0;
        const Clip* first = nullptr;
    };
    // Filled in one pass over the clips, so each source finds its count by a lookup instead of
    // walking all the clips again.
    std::unordered_map<Uuid, Clips> clipsOf;
    for (const Clip& clip : project.clips) {
        Clips& found = clipsOf[clip.source];
        // The test sees the count before it grows, so the clip kept is the source's first in
        // project order. The pointer leads into the project's own list and is used within this
        // call only.
        if (found.count++ == 0) found.first = &clip;
    }
    cards_.clear();
    groups_.clear();
    for (const SourceGroup& group : project.groups) {
        const std::size_t first = cards_.size();
        for (const Source& source : project.sources) {
            // Going through the sources once per group puts a group's cards next to each other,
            // which the groups' first indices rely on. A source whose group is not in the project
            // gets no card.
            if (source.group != group.id) continue;
            const Clips found = clipsOf.contains(source.id) ? clipsOf.at(source.id) : Clips{};
            const bool stream = source.kind == Source::Kind::stream;
            // Without clips the still rests halfway in, but no later than 10: a length of 8 rests
            // at 4, a length of 60 at 10.
            double rest = std::min(source.length * 0.5, 10.0);
            // The first clip takes over the resting moment: its first mark, or its start when it
            // has no marks.
            if (found.first) rest = found.first->marks.empty() ? found.first->start : found.first->marks.front();
            // A stream has a clips page even with no clips at all; a file needs at least two.
            cards_.push_back({source, found.count, stream || found.count >= 2, rest,
                              CardText(QString::number(found.count), CardFace::badgeFont()),
                              CardText(QString::fromStdString(source.name()), CardFace::titleFont(), Qt::ElideMiddle),
                              CardText(QString::fromStdString(Timecode::clock(source.length)), CardFace::lengthFont())});
        }
        // A group without cards is left out, so each group kept has at least one card at its first
        // index.
        if (cards_.size() > first) groups_.push_back({CardText(QString::fromStdString(group.name), Theme::title(), Qt::ElideMiddle), 0, 0, first, {}});
    }
    if (groups_.size() < 2)
        for (Group& group : groups_) group.header.reset();
    relayout();
}

// Stacks the groups from the top and returns the height of the whole content. With a header 17
// high, the first header sits at 10 + 4 = 14 and its grid at 14 + 17 + 6 = 37; without a header
// the grid starts at 10.
double SourceCards::layOut(double width) {
    double y = inset;
    rows_ = CardRows();
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        Group& group = groups_[i];
        // A group's cards end where the next group's begin, and the last group's at the end of the
        // list.
        const std::size_t end = i + 1 < groups_.size() ? groups_[i + 1].first : cards_.size();
        if (group.header) {
            y += headerGap;
            group.headerTop = y;
            y += headerHeight() + spacing;
        }
        group.gridTop = y;
        group.grid = CardGrid(width - 2 * inset, end - group.first, CardFace::captionHeight());
        // A group's first row comes into sight with its header and the gap above it.
        rows_.add(group.grid, {inset, group.gridTop}, group.header ? group.gridTop - group.headerTop + headerGap : 0);
        y += group.grid.height() + spacing;
    }
    // The loop leaves one spacing too many below the last grid; it is taken off and the bottom
    // inset put in its place.
    return groups_.empty() ? 2 * inset : y - spacing + inset;
}

// The index counts within the group, not within the card list; the grid's frame is moved into
// content coordinates.
QRectF SourceCards::frameAt(const Group& group, std::size_t index) const {
    return group.grid.frame(index).translated(inset, group.gridTop);
}

// Gives an index into the card list: in a group whose first card is 5, the grid's card 2 is card
// 7.
std::optional<std::size_t> SourceCards::indexAt(const QPointF& content) const {
    for (const Group& group : groups_) {
        if (const auto index = group.grid.at(content - QPointF(inset, group.gridTop))) return group.first + *index;
    }
    return std::nullopt;
}

// The pointer holds until the next refresh; null when the source has no card.
const SourceCards::Card* SourceCards::cardOf(const Uuid& source) const {
    for (const Card& card : cards_)
        if (card.source.id == source) return &card;
    return nullptr;
}

std::optional<QRectF> SourceCards::frameOf(const Uuid& source) const {
    for (const Group& group : groups_)
        for (std::size_t i = 0; i < group.grid.count(); ++i)
            if (cards_[group.first + i].source.id == source) return frameAt(group, i);
    return std::nullopt;
}

QStringList SourceCards::headers() const {
    QStringList found;
    for (const Group& group : groups_)
        if (group.header) found << group.header->text();
    return found;
}

std::optional<Uuid> SourceCards::heldClipSource() const {
    const Clip* heldClip = editor_.held();
    return heldClip ? std::optional(heldClip->source) : std::nullopt;
}

// The held clip's source is handed in so that a walk over many cards looks it up once. A file with
// one clip is marked while that clip is held; a file with two is marked only when held whole.
bool SourceCards::held(const Card& card, const std::optional<Uuid>& heldClipSource) const {
    const Source& source = card.source;
    // A held clip marks the card only where a click on the card would hold that clip.
    return editor_.heldSource() == source.id ||
           (heldClipSource == source.id && source.kind == Source::Kind::file && card.clips < 2);
}

// The face points at the card's own texts, so it must not be used after a refresh has replaced the
// cards.
CardFace SourceCards::faceOf(Card& card, const std::optional<Uuid>& heldClipSource) {
    const Source& source = card.source;
    const bool stream = source.kind == Source::Kind::stream;
    return {.card = source.id,
            .still = {source.id, {0, source.length}, card.rest, held(card, heldClipSource)},
            .badgeSymbol = stream ? QStringView(u"dot.radiowaves.left.and.right") : QStringView(u"square.stack"),
            .badge = card.clipPage ? &card.badge : nullptr,
            .title = &card.name,
            .length = &card.length,
            .opacity = editor_.missing().contains(source.id) ? CardFace::dimmed : 1.0};
}

void SourceCards::paintContent(QPainter& painter, const QRectF& visible) {
    const std::optional<Uuid> heldClipSource = this->heldClipSource();
    static const QPen headerPen(Theme::secondary());
    for (Group& group : groups_) {
        if (group.header) {
            painter.setFont(Theme::title());
            painter.setPen(headerPen);
            const QStaticText& text = group.header->fitted(viewport()->width() - 2 * inset);
            painter.drawStaticText(QPointF(inset, group.headerTop), text);
        }
        // The visible range is shifted into the grid's own coordinates to find the cards in sight;
        // only those get a face made and painted.
        const auto [first, last] = group.grid.rows(visible.top() - group.gridTop, visible.bottom() - group.gridTop);
        CardFace::paintAll(painter, stills(), first, last, [&](std::size_t index, QRectF& frame) {
            frame = frameAt(group, index);
            return faceOf(cards_[group.first + index], heldClipSource);
        });
    }
}

std::optional<CardScroll::Hit> SourceCards::cardAt(const QPointF& content) const {
    for (const Group& group : groups_) {
        if (const auto index = group.grid.at(content - QPointF(inset, group.gridTop))) {
            const Source& source = cards_[group.first + *index].source;
            // The picked mark is left false here; painting works it out for itself in faceOf().
            return Hit{source.id, frameAt(group, *index), {source.id, {0, source.length}, cards_[group.first + *index].rest, false}};
        }
    }
    return std::nullopt;
}

QString SourceCards::help(const Uuid& card) const {
    const Card* found = cardOf(card);
    if (!found) return {};
    // A stream without clips reads "0 clips", as its click still leads to a clips page.
    if (found->clipPage) return QString::number(found->clips) + QStringLiteral(" clips: click to see them");
    return QString::fromStdString(found->source.path);
}

// Takes the first held card in page order; none when what is held has no card that shows it.
std::optional<std::size_t> SourceCards::keyedCard() const {
    const std::optional<Uuid> heldClipSource = this->heldClipSource();
    for (std::size_t i = 0; i < cards_.size(); ++i)
        if (held(cards_[i], heldClipSource)) return i;
    return std::nullopt;
}

// The index must be one of the card list; it is not checked.
void SourceCards::stepOnto(std::size_t index) {
    const Card& card = cards_[index];
    if (!card.clipPage) {
        editor_.open(card.source.id);
        return;
    }
    editor_.setInspecting(Inspecting::browser);
    editor_.holdSource(card.source.id);
}

void SourceCards::keyPressEvent(QKeyEvent* event) {
    const bool opens = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Other keys, and Return or Enter with no card held, stay empty here and go on to the base
    // class, which walks the cards.
    const std::optional<std::size_t> card = opens ? keyedCard() : std::nullopt;
    if (!card) {
        CardScroll::keyPressEvent(event);
        return;
    }
    editor_.open(cards_[*card].source.id);
    event->accept();
}

void SourceCards::mousePressEvent(QMouseEvent* event) {
    // Cleared before the button is looked at, so a press with another button, or beside the cards,
    // drops an earlier press.
    pressed_.reset();
    if (event->button() != Qt::LeftButton) return;
    // The id is kept rather than the index, since a refresh before the release may put another
    // card at that index.
    if (const auto index = indexAt(toContent(event->position()))) pressed_ = cards_[*index].source.id;
}

void SourceCards::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Taken and cleared in one step, so one press opens at most once.
    const std::optional<Uuid> pressed = std::exchange(pressed_, std::nullopt);
    const auto index = indexAt(toContent(event->position()));
    // Pressing one card and letting go over another, or over none, opens nothing.
    if (pressed && index && cards_[*index].source.id == *pressed) editor_.open(*pressed);
}

// Null when the source has no card. The actions hold their own copies of the id, path and name, so
// a refresh while the menu is open does not leave them pointing at a replaced card.
std::unique_ptr<QMenu> SourceCards::menuFor(const Uuid& id) {
    const Card* card = cardOf(id);
    if (!card) return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    Editor& editor = editor_;
    const Source source = card->source;
    if (card->clipPage)
        menu->addAction(QStringLiteral("Show Clips"), [&editor, id] { editor.setSidebar(SidebarPick::ofSource(id)); });
    menu->addAction(QStringLiteral("Look Through It All"), [&editor, id] { editor.holdSource(id); });
    menu->addAction(QStringLiteral("Show in Files"), [&editor, path = source.url()] { editor.ui().reveal(path); })
        ->setEnabled(!editor_.missing().contains(id));
    // What is handed over is the source's name, not its Uuid.
    menu->addAction(QStringLiteral("Copy ID"),
                    [&editor, name = QString::fromStdString(source.name())] { editor.copyID(name); });
    return menu;
}

void SourceCards::contextMenuEvent(QContextMenuEvent* event) {
    // By keys, the menu is the held card's.
    const auto index =
        event->reason() == QContextMenuEvent::Keyboard ? keyedCard() : indexAt(toContent(event->pos()));
    if (!index) return;
    // exec() returns once the menu has closed; the pointer keeps the menu alive until then and
    // deletes it afterwards.
    if (const std::unique_ptr<QMenu> menu = menuFor(cards_[*index].source.id)) menu->exec(event->globalPos());
}

}  // namespace tarvi
