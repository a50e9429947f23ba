/*
 * Maps the source player's span linearly onto the bar's width, with xOf() and timeAt() as the two
 * directions. Two child layers show it: the strip of stills and, over it, a mark layer that calls
 * back into drawMarks(). Signals from the player and the editor refresh them, while mouse input
 * goes through follow(), which changes the focus, the range and the time in the editor and its
 * player. Tooltips test the same rectangles that the drawing fills.
 */
#include "app/Window/Viewer/ClipBar.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "app/Editor/Editor.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"
#include "app/Window/Viewer/MarkLayer.h"
#include "app/Window/Viewer/RangeMenu.h"
#include "app/Window/Viewer/ScrubStrip.h"
#include "app/Window/Controls/ShapedText.h"

namespace tarvi {

namespace {

constexpr double layerTop = 2;
constexpr double layerHeight = ScrubStrip::stripHeight;
// A floor on drawn widths, so that a very short clip or range can still be seen and pointed at.
constexpr double narrowest = 2;
constexpr double markWidth = 1.5;
constexpr double bookmarkSide = 9;
constexpr double dragDistance = 3;

}  // namespace

// The strip is created before the mark layer, and Qt stacks later siblings higher, so the marks
// lie over the stills.
ClipBar::ClipBar(Editor& editor, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      strip_(new ScrubStrip(
          editor,
          [&editor](double time) -> std::optional<ScrubStrip::Place> {
              if (const auto& source = editor.source().source()) return ScrubStrip::Place{*source, time};
              return std::nullopt;
          },
          this)),
      marks_(new MarkLayer([this](QPainter& painter) { drawMarks(painter); }, this)) {
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Moves arrive only while a button is held, which is all that marking a range needs.
    setMouseTracking(false);
    Playback& player = editor_.source();
    connect(&player, &Playback::timeChanged, this, &ClipBar::movePlayhead);
    connect(&player, &Playback::spanChanged, this, &ClipBar::showSource);
    connect(&player, &Playback::sourceChanged, this, &ClipBar::showSource);
    for (const auto signal : {&Editor::projectChanged, &Editor::heldChanged, &Editor::rangeChanged})
        connect(&editor_, signal, marks_, qOverload<>(&QWidget::update));
    // The signals report only later changes, so the state at creation is read here.
    showSource();
}

double ClipBar::lower() const { return editor_.source().span().lower; }

double ClipBar::length() const { return ScrubStrip::lengthOf(editor_.source().span()); }

// With lower() 10, length() 20 and a width of 400, time 15 lands at x 100. Nothing is clamped: a
// time outside the span gives an x outside the bar.
double ClipBar::xOf(double time) const { return (time - lower()) / length() * width(); }

double ClipBar::timeAt(double x) const { return lower() + length() * ScrubStrip::fractionAt(x, width()); }

void ClipBar::showSource() {
    const TimeRange span = editor_.source().span();
    strip_->setVisible(editor_.source().source().has_value());
    strip_->setSpan(span);
    strip_->relocate();
    marks_->update();
}

// The line is 2 wide and centred on the time, hence the shift by 1.
QRectF ClipBar::playheadRect() const { return QRectF(xOf(editor_.source().time()) - 1, 0, 2, barHeight); }

void ClipBar::movePlayhead() { marks_->move(playhead_, playheadRect()); }

QRectF ClipBar::bookmarkRect(double at) const {
    // The square runs from 3 left of the time to 6 right of it, and from 3.5 to 12.5 down the bar
    // (19 - 11 - 4.5 = 3.5).
    return QRectF(xOf(at) - 3, barHeight / 2.0 - 11 - bookmarkSide / 2, bookmarkSide, bookmarkSide);
}

// Later fills cover earlier ones, so the order of these blocks is the stacking order. tipAt()
// searches bookmarks and clips in reverse and has to change along with it.
void ClipBar::drawMarks(QPainter& painter) const {
    const Project& project = editor_.project();
    const auto& loaded = editor_.source().source();
    painter.setRenderHint(QPainter::Antialiasing);

    if (editor_.heldSource() && loaded) {
        for (const Clip& clip : project.clips) {
            // Clip times are times in the clip's own source, so those of other sources have no
            // place on this bar.
            if (clip.source != *loaded) continue;
            const QRectF body(xOf(clip.start), layerTop, std::max(xOf(clip.end) - xOf(clip.start), narrowest), layerHeight);
            painter.fillRect(body, Theme::faded(Theme::cut(), 0.35));
            painter.fillRect(QRectF(body.left(), body.bottom() - 3, body.width(), 3), Theme::cut());
        }
    }
    if (const auto& range = editor_.range()) {
        const QRectF body(xOf(range->lower), layerTop, std::max(xOf(range->upper) - xOf(range->lower), narrowest),
                          layerHeight);
        painter.fillRect(body, Theme::faded(Theme::picked(), 0.25));
        painter.fillRect(QRectF(body.left(), body.top(), body.width(), 2), Theme::picked());
    }
    if (const Clip* clip = editor_.held()) {
        for (const double mark : clip->marks)
            painter.fillRect(QRectF(xOf(mark), layerTop, markWidth, layerHeight), Theme::faded(Theme::text(), 0.8));
    }
    if (loaded) {
        const TimeRange span = editor_.source().span();
        for (const Bookmark& bookmark : project.bookmarks) {
            // Both ends of the span count as inside. A bookmark exactly at the upper end starts 3
            // before the right edge, so a third of it shows.
            if (bookmark.source != *loaded || bookmark.at < span.lower || bookmark.at > span.upper) continue;
            SymbolIcons::paint(painter, bookmarkRect(bookmark.at), bookmarkSide, u"bookmark.fill", Theme::accent());
        }
    }
    painter.fillRect(playheadRect(), Theme::playhead());
}

std::optional<QString> ClipBar::tipAt(const QPointF& point) const {
    const Project& project = editor_.project();
    const auto& loaded = editor_.source().source();
    if (!loaded) return std::nullopt;
    const TimeRange span = editor_.source().span();
    // The front-most item answers: bookmarks lie over the clips.
    for (auto each = project.bookmarks.rbegin(); each != project.bookmarks.rend(); ++each) {
        if (each->source != *loaded || each->at < span.lower || each->at > span.upper) continue;
        if (bookmarkRect(each->at).contains(point))
            return QString::fromStdString(each->note ? *each->note : each->tag());
    }
    // Clips are drawn only while a whole source is held, so only then may they answer.
    if (!editor_.heldSource()) return std::nullopt;
    for (auto each = project.clips.rbegin(); each != project.clips.rend(); ++each) {
        if (each->source != *loaded) continue;
        const QRectF body(xOf(each->start), layerTop, std::max(xOf(each->end) - xOf(each->start), narrowest), layerHeight);
        if (body.contains(point)) return ShapedText::prefix(editor_.title(*each));
    }
    return std::nullopt;
}

bool ClipBar::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const auto tip = tipAt(help->pos()))
            QToolTip::showText(help->globalPos(), *tip, this);
        else
            QToolTip::hideText();
        // Handled even without a tip, as the old one has just been hidden.
        return true;
    }
    return QWidget::event(event);
}

// Serves the press and each move of a drag. On the press itself the distance is 0, so it only
// seeks.
void ClipBar::follow(double x) {
    const double t = timeAt(x);
    if (editor_.focus() != Viewer::source) editor_.setFocus(Viewer::source);
    // After a press at x 100, a move to 103 only seeks and one to 104 marks a range. Coming back
    // within the distance leaves the range as last set.
    if (pressedAt_ && std::abs(x - *pressedAt_) > dragDistance) {
        const double a = timeAt(*pressedAt_);
        // Sorting the ends lets a drag go either way: pressed at time 8 and moved to 5, it marks 5
        // to 8.
        const TimeRange marked{std::min(a, t), std::max(a, t)};
        if (editor_.range() != marked) editor_.setRange(marked);
    }
    editor_.source().seek(t);
}

void ClipBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Stored before follow() runs, which would otherwise measure from the previous press and could
    // mark a range. It is not cleared on release: the button check in mouseMoveEvent() ends the
    // drag.
    pressedAt_ = event->position().x();
    follow(event->position().x());
}

void ClipBar::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || !pressedAt_) return;
    follow(event->position().x());
}

void ClipBar::contextMenuEvent(QContextMenuEvent* event) {
    RangeMenu menu(editor_, this);
    menu.exec(event->globalPos());
}

void ClipBar::resizeEvent(QResizeEvent*) {
    strip_->setGeometry(0, static_cast<int>(layerTop), width(), ScrubStrip::stripHeight);
    marks_->setGeometry(rect());
    // Every x depends on the width, so the remembered rectangle is taken anew for the next
    // movePlayhead().
    playhead_ = playheadRect();
}

}  // namespace tarvi
