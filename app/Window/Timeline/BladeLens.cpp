/*
 * Draws the small picture that rides under the blade and loads the still it shows. setPlace
 * records the place and asks for a repaint at once, so the time label does not wait for a still,
 * then starts a fetch when the place has changed enough. A fetch may suspend while a worker makes
 * the still; run_ numbers the fetches, and a result reaches still_ only if no later one has begun.
 */
#include "app/Window/Timeline/BladeLens.h"

#include <algorithm>
#include <cmath>

#include <QCoro/QCoroFuture>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "app/Editor/Editor.h"
#include "app/Editor/Timecode.h"
#include "app/Editor/Workers.h"
#include "app/Window/Stills/StillPicture.h"
#include "app/Window/Theme.h"
#include "app/Window/Timeline/TimelineStyle.h"

namespace tarvi {

namespace {

constexpr double cornerRadius = 6;
constexpr double borderWidth = 1.5;
constexpr double labelInset = 2;

}  // namespace

BladeLens::BladeLens(Editor& editor, const Uuid& source, double time, QWidget* parent)
    : QWidget(parent), editor_(editor), source_(source) {
    setObjectName(QStringLiteral("BladeLens"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(lensWidth, lensHeight);
    // source_ already equals source here, so it is run_ still being 0 that makes setPlace start
    // the first fetch.
    setPlace(source, time);
}

void BladeLens::setPlace(const Uuid& source, double time) {
    const bool sameSource = source == source_;
    if (!sameSource || time != time_) {
        source_ = source;
        time_ = time;
        update();
    }
    // 12.34 and 12.39 both floor to 123 and share one fetch; 12.45 gives 124 and starts another.
    const double tenth = std::floor(time * 10);
    if (sameSource && run_ > 0 && tenth == tenth_) return;
    tenth_ = tenth;
    fetch(++run_, source, time);
}

QString BladeLens::label() const { return QString::fromStdString(Timecode::fine(time_)); }

// With the blade at 500, an offset of 300 and 250 visible, centring gives 500 - 300 - 88 = 112,
// which is cut to 250 - 176 = 74. A visible part narrower than the lens gives 0.
double BladeLens::left(double bladeX, double offset, double visibleWidth) {
    const double half = lensWidth / 2.0;
    return std::min(std::max(bladeX - offset - half, 0.0), std::max(visibleWidth - lensWidth, 0.0));
}

// The source is taken by value because the coroutine can outlive the caller's reference.
QCoro::Task<> BladeLens::fetch(std::uint64_t run, Uuid source, double time) {
    const std::optional<std::int64_t> second = StillPicture::wholeSecond(time);
    const std::shared_ptr<Filmstrip> strip = second ? editor_.filmstrip(source) : nullptr;
    // Without a still cache the lens keeps what it shows.
    if (strip) {
        // The lens may be destroyed during the co_await; the pointer is then null and must be
        // tested before run_, a member, is read.
        QPointer<BladeLens> self(this);
        Filmstrip::Still made = strip->still(*second);
        if (!made) {
            // The job holds its own shared pointer, so the filmstrip lives until the still is
            // made.
            QFuture<Filmstrip::Still> making = Workers::run([strip, second = *second] { return strip->make(second); });
            made = co_await making;
        }
        // A newer time asked for meanwhile wins; its own fetch shows it.
        if (self && run == run_) {
            still_ = StillPicture::image(made);
            update();
            emit fetched();
        }
    }
}

void BladeLens::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    QPainterPath rounded;
    rounded.addRoundedRect(box, cornerRadius, cornerRadius);
    painter.setClipPath(rounded);
    painter.fillRect(box, Qt::black);
    if (!still_.isNull()) {
        // Fitted whole, its proportions kept; another shape leaves black bars.
        const QSizeF fitted = QSizeF(still_.size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.drawImage(target, still_);
    }

    TimelineStyle::useFont(painter, TimelineStyle::rulerFont());
    const QString text = label();
    const QFontMetricsF metrics(painter.font());
    const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
    const QRectF plate(box.center().x() - textSize.width() / 2 - labelInset,
                       box.bottom() - textSize.height() - 2 * labelInset, textSize.width() + 2 * labelInset,
                       textSize.height() + 2 * labelInset);
    painter.fillRect(plate, QColor(0, 0, 0, 153));
    painter.setPen(Qt::white);
    painter.drawText(plate, Qt::AlignCenter, text);

    // The clip has to go before the border is drawn, or it would trim the border's outer edge at
    // the corners.
    painter.setClipping(false);
    painter.setPen(QPen(Theme::text(), borderWidth));
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so moving in by half its width, 0.75, keeps all of it
    // inside the widget.
    const double inset = borderWidth / 2;
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), cornerRadius - inset, cornerRadius - inset);
}

}  // namespace tarvi
