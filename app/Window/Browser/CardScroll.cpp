/*
 * Ties a page's card layout to scrolling, painting, the pointer and the keys. relayout() asks the
 * page for its content height through layOut() and sets the scroll bar's range from it; from then
 * on the bar's value is the only offset between viewport and content coordinates. Painting shifts
 * the painter by it, pointer positions go through toContent() before cardAt(), and a key step goes
 * from keyedCard() through rows_ to stepOnto() and reveal().
 */
#include "app/Window/Browser/CardScroll.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "app/Editor/Editor.h"
#include "app/Window/Browser/CardGrid.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int scrollStep = 40;
// The room kept round a card the keys bring into sight, as much as the pages keep round their grids.
constexpr double sightMargin = 10;

// The step a key takes through the cards; Shift may be held, as it may be for a click.
std::optional<CardRows::Step> stepOf(const QKeyEvent& key) {
    // With Ctrl, Alt or Meta the keys are the menus' and the scroll bar's.
    if (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return std::nullopt;
    using Step = CardRows::Step;
    switch (key.key()) {
    case Qt::Key_Left: return Step::left;
    case Qt::Key_Right: return Step::right;
    case Qt::Key_Up: return Step::up;
    case Qt::Key_Down: return Step::down;
    case Qt::Key_PageUp: return Step::pageUp;
    case Qt::Key_PageDown: return Step::pageDown;
    case Qt::Key_Home: return Step::first;
    case Qt::Key_End: return Step::last;
    default: return std::nullopt;
    }
}

}  // namespace

CardScroll::CardScroll(Editor& editor, QWidget* parent)
    : QAbstractScrollArea(parent), editor_(editor), stills_(new SkimmedStill(editor, *viewport())) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(scrollStep);
    // Without tracking, moves arrive only while a button is down, and skimming follows a pointer
    // with none pressed.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(true);
    QPalette colours = viewport()->palette();
    colours.setColor(QPalette::Window, Theme::pane());
    colours.setColor(QPalette::Base, Theme::pane());
    viewport()->setPalette(colours);
    viewport()->setBackgroundRole(QPalette::Window);
    // What every card shows beside its own record: held or picked, how strongly, missing or not.
    for (auto changed : {&Editor::heldChanged, &Editor::inspectorChanged, &Editor::missingChanged})
        connect(&editor_, changed, viewport(), qOverload<>(&QWidget::update));
}

QPointF CardScroll::toContent(const QPointF& point) const { return point + QPointF(0, verticalScrollBar()->value()); }

QPointF CardScroll::toViewport(const QPointF& point) const { return point - QPointF(0, verticalScrollBar()->value()); }

// Has to run after any change to the cards or the width, since the bar's range and the page's
// frames both come from it. Setting the range can show or hide the bar, which may change the
// viewport's width and bring another resizeEvent().
void CardScroll::relayout() {
    contentHeight_ = layOut(viewport()->width());
    const int page = viewport()->height();
    // Rounded up so that the last fraction of a pixel can be reached: content of 900.2 in a
    // viewport of 600 scrolls up to 301.
    const double beyond = std::clamp(std::ceil(contentHeight_) - page, 0.0, 1e9);
    verticalScrollBar()->setRange(0, static_cast<int>(beyond));
    verticalScrollBar()->setPageStep(page);
    viewport()->update();
}

void CardScroll::reveal(const QRectF& content, double margin) {
    QScrollBar& bar = *verticalScrollBar();
    const double top = content.top() - margin;
    const double bottom = content.bottom() + margin;
    const double shown = bar.value();
    double wanted = shown;
    if (bottom > shown + viewport()->height()) wanted = bottom - viewport()->height();
    // Checked after the bottom so that the top wins when the rectangle is taller than the
    // viewport. With the bar at 0, a viewport of 400 and a card from 350 to 480 with margin 10,
    // the bottom asks for 90 and the top at 340 leaves that alone.
    if (top < wanted) wanted = top;
    if (!std::isfinite(wanted)) return;
    bar.setValue(static_cast<int>(std::round(std::clamp(wanted, 0.0, static_cast<double>(bar.maximum())))));
}

void CardScroll::keyPressEvent(QKeyEvent* event) {
    const std::optional<CardRows::Step> step = stepOf(*event);
    // Other keys, and all keys on a page without rows, keep the scroll area's usual behaviour.
    if (!step || rows_.count() == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (const std::optional<std::size_t> to = rows_.walked(keyedCard(), *step, rows_.rowsIn(viewport()->height()))) {
        stepOnto(*to);
        reveal(rows_.sight(*to), sightMargin);
    }
    // A key that walks the cards never reaches the base class, even at the edges, so it does not
    // scroll the page a second time.
    event->accept();
}

QVariant CardScroll::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query != Qt::ImCursorRectangle) return QAbstractScrollArea::inputMethodQuery(query);
    const std::optional<std::size_t> card = keyedCard();
    // The held card may lie outside the rows, and frame() needs a card that is in them.
    if (!card || *card >= rows_.count()) return QRect();
    const QRectF frame = rows_.frame(*card);
    const QRect shown = QRectF(toViewport(frame.topLeft()), frame.size()).toAlignedRect();
    // The query is answered in this widget's coordinates, not the viewport's.
    return shown.translated(viewport()->pos());
}

void CardScroll::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double scrolled = verticalScrollBar()->value();
    painter.translate(0, -scrolled);
    // The area to repaint moves the opposite way to the painter: at a scroll of 300, rows 0 to 100
    // of the viewport are 300 to 400 of the content.
    paintContent(painter, QRectF(event->rect()).translated(0, scrolled));
}

void CardScroll::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// The offset is read from the bar at each paint, so scrolling needs just a repaint.
void CardScroll::scrollContentsBy(int, int) { viewport()->update(); }

void CardScroll::skimAt(const std::optional<QPointF>& point) {
    if (point) {
        const QPointF content = toContent(*point);
        if (const std::optional<Hit> hit = cardAt(content)) {
            const QRectF still = CardGrid::still(hit->frame);
            // A caption belongs to the card's frame but not to its still, so over it skimming
            // ends, as it does between cards.
            if (still.contains(content)) {
                stills_->hover(hit->card, content.x() - still.x(), still.width(), hit->shown);
                return;
            }
        }
    }
    stills_->leave();
}

void CardScroll::mouseMoveEvent(QMouseEvent* event) {
    skimAt(event->position());
    QAbstractScrollArea::mouseMoveEvent(event);
}

bool CardScroll::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Leave: skimAt(std::nullopt); break;
    case QEvent::ToolTip: {
        auto* asked = static_cast<QHelpEvent*>(event);
        const std::optional<Hit> hit = cardAt(toContent(asked->pos()));
        const QString text = hit ? help(hit->card) : QString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(asked->globalPos(), text, viewport());
        return true;
    }
    default: break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace tarvi
