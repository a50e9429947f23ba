/*
 * Draws the ruler's background, ticks and clock labels for the visible range. paint() gets the
 * major ticks from ticks() and adds the minor ones after each; the labels come from a cache of
 * laid out texts keyed by whole second.
 */
#include "app/Window/Timeline/Ruler.h"

#include <algorithm>

#include <QPainter>

#include "app/Editor/Timecode.h"
#include "app/Window/Theme.h"
#include "app/Window/Timeline/TimelineGeometry.h"
#include "app/Window/Timeline/TimelineStyle.h"

namespace tarvi {

namespace {

constexpr double steps[] = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600};
constexpr double majorTick = 7;
constexpr double minorTick = 3;
constexpr double labelInset = 3;
constexpr double labelMiddle = 6;
// Labels laid out and kept; more than a few screens' worth are dropped together.
constexpr std::size_t keptLabels = 256;

}  // namespace

// At 25 points a second a step of 2 s is only 50 points wide, so 5 s is chosen, at 125 points.
double Ruler::step(double scale) {
    for (double candidate : steps)
        if (candidate * scale >= tickSpacing) return candidate;
    return steps[std::size(steps) - 1];
}

std::optional<double> Ruler::seekTime(double x, double scale, double length) {
    const auto time = TimelineGeometry::time(x, scale);
    if (!time) return std::nullopt;
    // The lower bound is applied last, so even a negative length gives 0.
    return std::max(std::min(*time, length), 0.0);
}

const QStaticText& Ruler::label(double time) const {
    // The steps are whole seconds, so the cut to an integer loses nothing for a tick's time.
    const auto second = static_cast<std::int64_t>(time);
    if (const auto found = labels_.find(second); found != labels_.end()) return found->second;
    // Clearing ends every reference handed out before, so a caller must be done with one label
    // before it asks for the next, as paint() is.
    if (labels_.size() >= keptLabels) labels_.clear();
    QStaticText text(QString::fromStdString(Timecode::clock(time)));
    text.setTextFormat(Qt::PlainText);
    text.prepare(QTransform(), TimelineStyle::rulerFont());
    return labels_.emplace(second, std::move(text)).first->second;
}

void Ruler::paint(QPainter& painter, double length, double scale, double width, double from, double to) const {
    const double right = std::min(to, width);
    // Put as a negation so that a NaN in the comparison also ends here.
    if (!(right > from)) return;
    painter.fillRect(QRectF(from, 0, right - from, height), Theme::header());
    const double stride = step(scale);
    TimelineStyle::useFont(painter, TimelineStyle::rulerFont());
    ticks(length, scale, width, from, to, [&](double time, double x, bool labelled) {
        painter.setPen(TimelineStyle::pen(Theme::secondary()));
        painter.drawLine(QPointF(x + 0.5, height - majorTick), QPointF(x + 0.5, height));
        painter.setPen(TimelineStyle::pen(Theme::tertiary()));
        for (int i = 1; i <= 4; ++i) {
            // Fifths of the step: with major ticks 100 points apart, the minor ones stand at 20,
            // 40, 60 and 80.
            const double minor = x + scale * stride * i / 5;
            if (minor < right) painter.drawLine(QPointF(minor + 0.5, height - minorTick), QPointF(minor + 0.5, height));
        }
        if (!labelled) return;
        const QStaticText& text = label(time);
        painter.setPen(TimelineStyle::pen(Theme::secondary()));
        painter.drawStaticText(QPointF(x + labelInset, labelMiddle - text.size().height() / 2), text);
    });
}

}  // namespace tarvi
