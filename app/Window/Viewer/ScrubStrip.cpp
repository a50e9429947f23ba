/*
 * Turns the span into cells, finds what footage each one shows and fills in the stills, at once
 * from memory or later from a worker. A change of span, width or missing files passes through
 * relocate, which compares the cells' keys and starts a new run only if they differ. Finished
 * stills and new loudness merely mark the kept picture as stale, and the next paint draws it again
 * before copying the part asked for. The run number ties the asynchronous work to the keys it was
 * started for.
 */
#include "app/Window/Viewer/ScrubStrip.h"

#include <QCoro/QCoroFuture>
#include <QLinearGradient>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cmath>

#include "app/Editor/Editor.h"
#include "app/Editor/Workers.h"
#include "app/Window/Stills/LoudnessBars.h"
#include "app/Window/Stills/StillPicture.h"

namespace tarvi {

namespace {

constexpr double stripCornerRadius = 3;
constexpr double shortest = 0.01;
constexpr double bandTop = 0.45;
constexpr double shadeOpacity = 0.55;
constexpr double barOpacity = 0.7;

}  // namespace

ScrubStrip::ScrubStrip(Editor& editor, Locate locate, QWidget* parent)
    : QWidget(parent), editor_(editor), locate_(std::move(locate)) {
    setFixedHeight(stripHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&editor_, &Editor::missingChanged, this, &ScrubStrip::relocate);
    // Loudness affects the bars alone, so the cells need no new look.
    connect(&editor_, &Editor::loudnessChanged, this, &ScrubStrip::redraw);
    reload();
}

void ScrubStrip::setSpan(TimeRange span) {
    if (span == span_) return;
    span_ = span;
    relocate();
}

void ScrubStrip::relocate() {
    reload();
    // Needed even when reload finds the same keys: keys hold whole seconds, while the bars follow
    // the exact span.
    redraw();
}

int ScrubStrip::count() const {
    const double cells = std::floor(std::max(width(), 1) / StillPicture::cellWidth(stripHeight));
    // The cap comes before the conversion, so that a huge quotient cannot overflow the int; a
    // strip narrower than one cell still gets one.
    return std::max(static_cast<int>(std::min(cells, 10000.0)), 1);
}

double ScrubStrip::lengthOf(TimeRange span) {
    const double length = span.upper - span.lower;
    // An infinite or undefined length also falls back to the shortest, which keeps later divisions
    // and cell times finite.
    return std::isfinite(length) ? std::max(length, shortest) : shortest;
}

double ScrubStrip::fractionAt(double x, double width) {
    const double fraction = x / width;
    // The check comes first because clamp would let a not-a-number through. A positive x over no
    // width is infinite and is held to 1.
    return std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
}

double ScrubStrip::length() const { return lengthOf(span_); }

// A cell stands for its middle: a span from 10 to 20 in five cells gives 11, 13, 15, 17 and 19.
double ScrubStrip::cellTime(int cell) const { return span_.lower + length() * (cell + 0.5) / count(); }

std::vector<ScrubStrip::CellKey> ScrubStrip::keys() const {
    std::vector<CellKey> keys(static_cast<std::size_t>(count()));
    for (int cell = 0; cell < count(); ++cell) {
        // A cell whose time locates nothing keeps the empty key, and reload then gives it no
        // still.
        if (const auto place = locate_(cellTime(cell)))
            keys[static_cast<std::size_t>(cell)] = {place->source, StillPicture::second(place->time),
                                                    editor_.missing().contains(place->source)};
    }
    return keys;
}

void ScrubStrip::reload() {
    std::vector<CellKey> key = keys();
    // An equal key leaves the run under way alone, so small moves within the same seconds do not
    // restart it. The first call always gets past this, as key_ is empty and count is at least 1.
    if (key == key_ && stills_.size() == key.size()) return;
    key_ = std::move(key);
    // The old pictures go at once, since they may belong to other footage; cells without a source,
    // file or filmstrip stay null.
    stills_.assign(key_.size(), QImage());
    std::vector<Job> jobs;
    for (std::size_t index = 0; index < key_.size(); ++index) {
        const CellKey& each = key_[index];
        if (!each.source || each.missing) continue;
        std::shared_ptr<Filmstrip> strip = editor_.filmstrip(*each.source);
        if (!strip) continue;
        if (const Filmstrip::Still kept = strip->still(each.second))
            stills_[index] = StillPicture::image(kept);
        else
            jobs.push_back(Job{static_cast<int>(index), std::move(strip), each.second});
    }
    redraw();
    // The number goes up even with no jobs, which ends any earlier run. The jobs are moved into
    // the coroutine, so they outlive this call.
    load(++run_, std::move(jobs));
}

QCoro::Task<> ScrubStrip::load(std::uint64_t run, std::vector<Job> jobs) {
    // The strip may be destroyed while a still is being made. The pointer then turns null, and has
    // to be tested before run_ is read.
    QPointer<ScrubStrip> self(this);
    for (const Job& job : jobs) {
        if (self && run == run_) {
            // The worker gets its own share of the filmstrip and the second by value, and touches
            // nothing of the widget.
            QFuture<Filmstrip::Still> making =
                Workers::runGivingWay([strip = job.strip, second = job.second] { return strip->make(second); });
            const Filmstrip::Still made = co_await making;
            // Tested again because the wait lets the widget go or a newer run begin; a late still
            // would otherwise land in a cell that now shows something else.
            if (self && run == run_) store(job.cell, made);
        }
    }
}

void ScrubStrip::store(int cell, const Filmstrip::Still& still) {
    const auto index = static_cast<std::size_t>(cell);
    if (index >= stills_.size()) return;
    stills_[index] = StillPicture::image(still);
    redraw();
    emit stillStored();
}

void ScrubStrip::redraw() {
    stale_ = true;
    update();
}

void ScrubStrip::resizeEvent(QResizeEvent*) { relocate(); }

void ScrubStrip::draw() {
    const qreal ratio = devicePixelRatioF();
    // The picture has device pixels: a strip 600 wide at a ratio of 2 gets 1200 x 68, while the
    // painting below stays in widget units.
    drawn_ = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    drawn_.setDevicePixelRatio(ratio);
    drawn_.fill(Qt::transparent);
    QPainter painter(&drawn_);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(0, 0, width(), height());
    QPainterPath rounded;
    rounded.addRoundedRect(whole, stripCornerRadius, stripCornerRadius);
    painter.setClipPath(rounded);

    const double cellWidth = StillPicture::cellWidth(stripHeight);
    for (std::size_t cell = 0; cell < stills_.size(); ++cell) {
        const QRectF place(static_cast<double>(cell) * cellWidth, 0, cellWidth, stripHeight);
        StillPicture::paint(painter, place, stills_[cell], place);
    }

    QLinearGradient shade(0, height() / 2.0, 0, height());
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, static_cast<int>(255 * shadeOpacity)));
    painter.fillRect(QRectF(0, height() / 2.0, width(), height() / 2.0), shade);

    const double w = std::max(width(), 1);
    const double lower = span_.lower;
    const double span = length();
    const QColor bars(255, 255, 255, static_cast<int>(255 * barOpacity));
    // Each bar asks for the loudness under its own stretch. Over 600 pixels and 60 s, a bar from
    // 300 to 303 locates the time 30 s in and measures 0.3 s of footage from there. Nothing
    // located, or no curve yet, gives no height.
    LoudnessBars::paint(painter, QRectF(0, bandTop * height(), width(), (1 - bandTop) * height()), 0, width(), bars,
                        [&](double x, double to) {
                            const auto place = locate_(lower + span * (x / w));
                            if (!place) return 0.0;
                            const Loudness* curve = editor_.loudness(place->source);
                            return curve ? curve->amplitude(place->time, place->time + (to - x) / w * span) : 0.0;
                        });
    stale_ = false;
}

void ScrubStrip::paintEvent(QPaintEvent* event) {
    if (stale_ || drawn_.deviceIndependentSize() != QSizeF(size())) draw();
    QPainter painter(this);
    const QRect area = event->rect();
    const qreal ratio = drawn_.devicePixelRatio();
    // The source rectangle counts image pixels: at a ratio of 2, a part at x 10 and 4 wide is read
    // from 20 and 8 wide.
    painter.drawImage(area, drawn_,
                      QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
}

}  // namespace tarvi
