/*
 * Builds and lays out the column of row headers and keeps their switches in step with the editor.
 * A new list of rows replaces all header widgets, then places them and shows their state; a resize
 * only places them again, and an editor signal only refreshes colours and switches. Clicks on mute
 * and solo go to the editor, and the switches change their look when its signals come back.
 * Dragging the handle only writes the width to the preferences. The row list and the header list
 * run in parallel, so index i means the same row in both.
 */
#include "app/Window/Timeline/TrackHeaders.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include "app/Editor/Editor.h"
#include "app/Editor/Preferences.h"
#include "app/Window/Controls/ElidedLabel.h"
#include "app/Window/Theme.h"
#include "app/Window/Timeline/LaneLevel.h"
#include "core/Format/Mix.h"

namespace tarvi {

namespace {

// Heights stored by other means than the form may be anything; a header is never taller.
constexpr double tallest = 1e6;

// Clamped before rounding, so the result fits an int; NaN and infinity become 0 rather than
// reaching lround.
int pixels(double points) { return static_cast<int>(std::lround(std::isfinite(points) ? std::clamp(points, 0.0, tallest) : 0.0)); }

// A lane's mute or solo switch: its letter in a small rounded field, filled with its colour while
// on. The whole field takes clicks.
class LaneToggle : public QAbstractButton {
public:
    LaneToggle(QString letter, QColor colour, const QString& help, std::function<void()> action)
        : letter_(std::move(letter)), colour_(std::move(colour)) {
        setObjectName(letter_);
        setFixedSize(14, 13);
        setToolTip(help);
        // Tab reaches it; a click leaves the keys where they were.
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::ArrowCursor);
        // A click only runs the action and leaves on_ alone; the column's refresh sets it from the
        // editor.
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    }

    bool on() const { return on_; }
    void setOn(bool on) {
        // Refresh calls this for every lane at each editor signal, so an unchanged state must not
        // cause a repaint.
        if (on == on_) return;
        on_ = on;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(on_ ? colour_ : Theme::raised());
        painter.drawRoundedRect(QRectF(rect()), 3, 3);
        QFont font = Theme::small();
        font.setPixelSize(8);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(on_ ? Theme::window() : Theme::tertiary());
        painter.drawText(rect(), Qt::AlignCenter, letter_);
    }

private:
    QString letter_;
    QColor colour_;
    bool on_ = false;
};

}  // namespace

// One row's header: its name and, for a lane, the level, mute and solo; a faint line under it.
class TrackHeaders::Header : public QWidget {
public:
    Header(Editor& editor, const TimelineGeometry::HeaderRow& row, QWidget* parent) : QWidget(parent), lane(row.lane) {
        setObjectName(QStringLiteral("Header.") + QString::fromStdString(row.name));
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(6, 0, 6, 0);
        line->setSpacing(4);
        name = new ElidedLabel(QString::fromStdString(row.name), Theme::small(), Theme::secondary(), Qt::ElideRight);
        name->setObjectName(QStringLiteral("Name"));
        line->addWidget(name, 1);
        line->addSpacing(2);
        // A row without a lane ends here with level, mute and solo left null; code that uses them
        // has to check for that first.
        if (!lane) return;
        const Monitoring::Lane heading = *lane;
        const QString laneText = laneName(heading);
        level = new LaneLevel(editor, heading);
        level->setObjectName(QStringLiteral("Level"));
        line->addWidget(level);
        mute = new LaneToggle(QStringLiteral("M"), Theme::secondary(),
                              QStringLiteral("Mute ") + laneText +
                                  QStringLiteral(", in the export too unless it includes muted rows"),
                              [&editor, heading] {
                                  // The editor is held by reference and must outlive the header;
                                  // the lane is copied, as the row belongs to the caller.
                                  if (editor.video()) editor.toggleMute(heading);
                              });
        line->addWidget(mute);
        solo = new LaneToggle(QStringLiteral("S"), Theme::accent(),
                              QStringLiteral("Hear only ") + laneText +
                                  QStringLiteral(" and other soloed rows while playing; export is not changed"),
                              [&editor, heading] {
                                  // Works on a copy and hands it back whole. Erase returns 0 when
                                  // the lane was not soloed, and only then is it inserted, so one
                                  // click turns the solo on and the next turns it off.
                                  Monitoring monitoring = editor.monitoring();
                                  if (!monitoring.soloed.erase(heading)) monitoring.soloed.insert(heading);
                                  editor.setMonitoring(std::move(monitoring));
                              });
        line->addWidget(solo);
    }

    std::optional<Monitoring::Lane> lane;
    ElidedLabel* name = nullptr;
    LaneLevel* level = nullptr;
    LaneToggle* mute = nullptr;
    LaneToggle* solo = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRectF(0, height() - 1, width(), 1), Theme::faded(Theme::line(), 0.5));
    }
};

// The invisible strip over the column's trailing edge that drags its width.
class TrackHeaders::WidthHandle : public QWidget {
public:
    WidthHandle(Preferences& preferences, QWidget* parent) : QWidget(parent), preferences_(preferences) {
        setObjectName(QStringLiteral("WidthHandle"));
        setCursor(Qt::SplitHCursor);
        setToolTip(QStringLiteral("Drag to make the headers wider or narrower"));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) pressedAt_ = event->globalPosition().x();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!pressedAt_) return;
        // Measured in global coordinates, because the handle itself shifts as the column's width
        // changes and local ones would shift with it.
        const double moved = event->globalPosition().x() - *pressedAt_;
        // Holds only until the drag has started: a click that barely moves stores no width, while
        // a started drag may come back to where it began.
        if (!dragFrom_ && std::abs(moved) < 1) return;
        if (!dragFrom_) dragFrom_ = TrackHeaders::storedWidth(preferences_);
        // Counted from the width at the start of the drag, not from the last one stored. From 136,
        // a pull of 200 points gives 336, held to 280; easing back to a pull of 100 gives 236, so
        // the edge meets the pointer again.
        preferences_.set(widthKey, std::clamp(*dragFrom_ + moved, narrowest, widest));
    }
    // Both are cleared, so the next drag starts from the width stored by then.
    void mouseReleaseEvent(QMouseEvent*) override {
        pressedAt_.reset();
        dragFrom_.reset();
    }

private:
    Preferences& preferences_;
    std::optional<double> pressedAt_;
    std::optional<double> dragFrom_;
};

TrackHeaders::TrackHeaders(Editor& editor, Preferences& preferences, QWidget* parent)
    : QWidget(parent), editor_(editor), preferences_(preferences) {
    setObjectName(QStringLiteral("TrackHeaders"));
    // Without this the widget would not fill itself with the palette's window colour set below.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Theme::header());
    setPalette(colours);
    handle_ = new WidthHandle(preferences_, this);
    for (const auto signal : {&Editor::projectChanged, &Editor::openVideoChanged, &Editor::monitoringChanged})
        connect(&editor_, signal, this, &TrackHeaders::refresh);
}

TrackHeaders::~TrackHeaders() = default;

// Clamped on reading as well as on writing, so a stored 500 is drawn at 280.
double TrackHeaders::storedWidth(const Preferences& preferences) {
    const auto stored = preferences.number(widthKey);
    if (!stored || !std::isfinite(*stored)) return unsetWidth;
    return std::clamp(*stored, narrowest, widest);
}

void TrackHeaders::setRows(std::vector<TimelineGeometry::HeaderRow> rows) {
    // Keeps the present widgets, and with them any press or focus they hold, when the rows are the
    // same.
    if (rows == rows_) return;
    rows_ = std::move(rows);
    rebuild();
}

bool TrackHeaders::heard(const TimelineGeometry::HeaderRow& row) const {
    return !row.lane || editor_.monitoring().heard(*row.lane, openMix(editor_));
}

// Expects rows_ to be set already. Placing and refreshing come last, as both walk the new headers.
void TrackHeaders::rebuild() {
    for (Header* header : headers_) {
        // Hidden at once because deleteLater waits for the event loop; deleting directly could
        // destroy a header while one of its own switches is still handling a click.
        header->hide();
        header->deleteLater();
    }
    headers_.clear();
    for (const TimelineGeometry::HeaderRow& row : rows_) {
        auto* header = new Header(editor_, row, this);
        // Qt leaves a child hidden when it is added to a parent that is already visible, so each
        // header is shown explicitly.
        header->show();
        headers_.push_back(header);
    }
    // New children are stacked on top, so the handle is raised again to keep receiving the mouse
    // over the headers' right ends.
    handle_->raise();
    resized();
    refresh();
}

void TrackHeaders::refresh() {
    const Mix* mix = openMix(editor_);
    for (std::size_t i = 0; i < headers_.size(); ++i) {
        Header& header = *headers_[i];
        header.name->setColour(heard(rows_[i]) ? Theme::secondary() : Theme::tertiary());
        if (!header.lane) continue;
        // With no mix the switch shows off.
        header.mute->setOn(mix && mix->isMuted(*header.lane));
        header.solo->setOn(editor_.monitoring().soloed.contains(*header.lane));
    }
}

// Each row's gap comes before it. The running y stays unrounded and only the results are rounded,
// so rounding errors do not pile up down the column.
void TrackHeaders::resized() {
    double y = TimelineGeometry::rulerHeight;
    const bool sliders = width() >= slidersFrom;
    for (std::size_t i = 0; i < headers_.size(); ++i) {
        const TimelineGeometry::HeaderRow& row = rows_[i];
        y += row.gap;
        headers_[i]->setGeometry(0, pixels(y), width(), pixels(row.height));
        if (headers_[i]->level) headers_[i]->level->setVisible(sliders);
        y += row.height;
    }
    handle_->setGeometry(width() - static_cast<int>(handleWidth), 0, static_cast<int>(handleWidth), height());
}

void TrackHeaders::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    resized();
}

void TrackHeaders::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRectF(width() - 1, 0, 1, height()), Theme::line());
}

}  // namespace tarvi
