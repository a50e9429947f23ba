/*
 * Lays out the timeline pane and keeps the track's offset, the horizontal scroll bar and the
 * playhead in step. Sideways wheel events and the follow animation drive the bar, not the track,
 * and the bar's valueChanged then sets the track's offset. In return the track's contentChanged
 * resets the bar's range and the header rows. Player ticks enter through timeMoved(), which thins
 * them to tenths of a second before follow() decides on a scroll. The constructor builds both
 * pages before it calls the placing methods, because those use the widgets without null checks.
 */
#include "app/Window/Timeline/TimelineView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

#include "app/Editor/Editor.h"
#include "app/Editor/Keys.h"
#include "app/Editor/Preferences.h"
#include "app/Window/Theme.h"
#include "app/Window/Timeline/ResizeGrip.h"
#include "app/Window/Timeline/TimelineTrack.h"
#include "app/Window/Timeline/ToolRow.h"
#include "app/Window/Timeline/TrackHeaders.h"
#include "app/Window/Timeline/WheelTurner.h"

namespace tarvi {

namespace {

// A plain QWidget paints its palette's Window colour only with autoFillBackground on. The palette
// is copied and changed in one role, so the others stay as they were.
void fill(QWidget& widget, const QColor& colour) {
    widget.setAutoFillBackground(true);
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Window, colour);
    widget.setPalette(colours);
}

}  // namespace

TimelineView::TimelineView(Editor& editor, Preferences& preferences, QWidget* parent)
    : QWidget(parent), editor_(editor), preferences_(preferences) {
    setObjectName(QStringLiteral("TimelineView"));
    fill(*this, Theme::window());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolRow_ = new ToolRow(editor_, Keys::shared(), preferences_);
    layout->addWidget(toolRow_);
    auto* line = new QWidget;
    line->setFixedHeight(1);
    fill(*line, Theme::line());
    layout->addWidget(line);

    pages_ = new QStackedWidget;
    pages_->addWidget(emptyPage());
    pages_->addWidget(videoPage());
    layout->addWidget(pages_, 1);

    // Runs in fractional track positions and rounds only on the way to the integer scroll bar, so
    // 412.6 lands on 413. Going through the bar also holds each step to its range.
    scrolling_ = new QVariantAnimation(this);
    scrolling_->setDuration(followMilliseconds);
    scrolling_->setEasingCurve(QEasingCurve::OutCubic);
    connect(scrolling_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { scrollBar_->setValue(static_cast<int>(std::lround(value.toDouble()))); });

    for (const auto signal : {&Editor::openVideoChanged, &Editor::projectChanged})
        connect(&editor_, signal, this, &TimelineView::showVideo);
    connect(&editor_, &Editor::switchesChanged, this, &TimelineView::placeHeaders);
    connect(&preferences_, &Preferences::changed, this, [this](const QString& key) {
        if (key == QLatin1String(TrackHeaders::widthKey)) placeHeaders();
    });
    connect(&editor_.playback(), &Playback::timeChanged, this, &TimelineView::timeMoved);
    placeHeaders();
    showVideo();

    // Over the tool row's top edge, above whatever the row holds.
    grip_ = new ResizeGrip(editor_, this);
    grip_->raise();
}

TimelineView::~TimelineView() = default;

QWidget* TimelineView::emptyPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setSpacing(8);
    column->addStretch(1);
    auto* message = new QLabel(QStringLiteral("No video open"));
    message->setFont(Theme::font());
    QPalette colours = message->palette();
    colours.setColor(QPalette::WindowText, Theme::secondary());
    message->setPalette(colours);
    column->addWidget(message, 0, Qt::AlignHCenter);
    auto* make = new QPushButton(QStringLiteral("New Video…"));
    make->setObjectName(QStringLiteral("NewVideo"));
    connect(make, &QPushButton::clicked, this, [this] {
        if (editor_.present) editor_.present(EditorSheets::NewVideo{});
    });
    column->addWidget(make, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

QWidget* TimelineView::videoPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    area_ = new QScrollArea;
    area_->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, so the area scrolls only up and down; the track gets
    // what the header column leaves and moves sideways by its own offset.
    area_->setWidgetResizable(true);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fill(*area_->viewport(), Theme::window());
    auto* content = new QWidget;
    fill(*content, Theme::window());
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    headerColumn_ = new TrackHeaders(editor_, preferences_);
    row->addWidget(headerColumn_);
    track_ = new TimelineTrack(editor_, preferences_);
    row->addWidget(track_, 1);
    // The track takes the keys, not the area around it: its picked item opens its menu by keys.
    area_->setFocusPolicy(Qt::NoFocus);
    track_->setFocusPolicy(Qt::StrongFocus);
    area_->setWidget(content);
    column->addWidget(area_, 1);

    auto* under = new QHBoxLayout;
    under->setSpacing(0);
    // Fills the corner under the header column, so that the scroll bar starts at the track's left
    // edge; placeHeaders() gives both the same width.
    scrollBarInset_ = new QWidget;
    fill(*scrollBarInset_, Theme::pane());
    under->addWidget(scrollBarInset_);
    scrollBar_ = new QScrollBar(Qt::Horizontal);
    under->addWidget(scrollBar_, 1);
    column->addLayout(under);

    // A wheel over the track scrolls it sideways; sideways scrolling anywhere in the area moves the
    // track's own scroll bar.
    turner_ = new WheelTurner(this);
    track_->installEventFilter(this);
    area_->viewport()->installEventFilter(this);

    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) { track_->setOffset(value); });
    connect(track_, &TimelineTrack::contentChanged, this, &TimelineView::updateScrollBar);
    connect(track_, &TimelineTrack::contentChanged, this, &TimelineView::placeHeaders);
    return page;
}

// Watches the track, whose showing and hiding start and stop the wheel turner, and the area's
// viewport, whose sideways wheel events go to the scroll bar. Track events are only observed here
// and still reach the track.
bool TimelineView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == track_) {
        switch (event->type()) {
            case QEvent::Show: turner_->start(); break;
            case QEvent::Hide: turner_->stop(); break;
            case QEvent::Enter: turner_->setOver(true); break;
            case QEvent::Leave: turner_->setOver(false); break;
            default: break;
        }
    } else if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // The larger axis decides: (-120, 30) goes to the scroll bar, while (0, 120) or a tie such
        // as (60, 60) falls through to the area's vertical scrolling. Returning true keeps the
        // area from acting on the same event.
        if (std::abs(delta.x()) > std::abs(delta.y())) {
            QCoreApplication::sendEvent(scrollBar_, event);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TimelineView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    grip_->setGeometry(0, 0, width(), ResizeGrip::gripHeight);
}

void TimelineView::showVideo() { pages_->setCurrentIndex(editor_.video() ? 1 : 0); }

double TimelineView::headerWidth() const { return TrackHeaders::storedWidth(preferences_); }

void TimelineView::placeHeaders() {
    const int width = static_cast<int>(std::lround(headerWidth()));
    const bool shown = editor_.headers();
    if (shown) headerColumn_->setRows(track_->geometry().headerRows());
    for (QWidget* column : {static_cast<QWidget*>(headerColumn_), scrollBarInset_}) {
        column->setFixedWidth(width);
        column->setVisible(shown);
    }
}

// Content 1500.4 wide on a track of 600 hides 900.4, rounded up to 901 so that the last fraction
// can be reached. Content that fits gives 0, and so does a value that is not finite, which must
// not be cast to int; the cap of 1e9 keeps the cast within 32 bits. A shrinking range pulls the
// bar's value in, and that moves the track.
void TimelineView::updateScrollBar() {
    const double hidden = track_->contentWidth() - track_->width();
    const int most = std::isfinite(hidden) ? static_cast<int>(std::ceil(std::clamp(hidden, 0.0, 1e9))) : 0;
    scrollBar_->setRange(0, most);
    scrollBar_->setPageStep(std::max(track_->width(), 1));
    scrollBar_->setSingleStep(20);
}

double TimelineView::offset() const { return track_->offset(); }
double TimelineView::visibleWidth() const { return track_->geometry().width; }
double TimelineView::paneHeight() const { return area_->viewport()->height(); }
const std::optional<double>& TimelineView::frozen() const { return track_->frozen(); }

void TimelineView::timeMoved() {
    const double time = editor_.playback().time();
    if (!std::isfinite(time)) return;
    // 3.24 s and 3.27 s both give 32, so the second tick does nothing; 3.34 s gives 33 and asks
    // follow() again. Testing for equality, not order, lets a jump backwards count as a change
    // too.
    const double tenth = std::floor(time * 10);
    if (tenth == followedTenth_) return;
    followedTenth_ = tenth;
    follow(track_->scale());
}

void TimelineView::follow(double scale) {
    if (editor_.playback().rate() == 0 || track_->gestureUnderWay()) return;
    const auto x = TimelineGeometry::position(editor_.playback().time(), scale);
    if (!x) return;
    const auto target = TimelineGeometry::follow(*x, offset(), visibleWidth());
    // scrollTarget() is empty when nothing runs, and an empty optional equals no number, so a new
    // scroll starts. One already running to the same target is left alone; restarting it at each
    // tenth would begin the easing anew before its 200 ms are up.
    if (!target || *target == scrollTarget()) return;
    scrolling_->stop();
    scrolling_->setStartValue(offset());
    scrolling_->setEndValue(*target);
    scrolling_->start();
}

std::optional<double> TimelineView::scrollTarget() const {
    // The animation keeps its end value after it finishes, so the state has to be asked first.
    if (scrolling_->state() != QAbstractAnimation::Running) return std::nullopt;
    return scrolling_->endValue().toDouble();
}

}  // namespace tarvi
