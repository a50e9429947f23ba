/*
 * Keeps the pictures, pointer state and look of one card in a grid of playbook previews. Drawing
 * is a numbered job: coming on screen or a new job key starts the next one, which empties the
 * frame cache and asks the queue for the resting step, and the moving pointer asks for further
 * steps. A request settles its step late, renders on a worker and fills the cache only if its job
 * is still current. Painting starts no drawing and shows what the cache holds at that moment.
 */
#include "app/Window/Library/PlaybookCard.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "app/Editor/Editor.h"
#include "app/Editor/Workers.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Library/PreviewQueue.h"
#include "app/Window/Theme.h"
#include "core/Render/Plan.h"

namespace tarvi {

namespace {

constexpr double kCorner = 5;
constexpr double kNarrowestDrawing = 60;
constexpr double kBadgeInset = 4;
constexpr double kPersonSide = 8;
constexpr double kPersonPadding = 3;

const QFont& badgeFont() {
    static const QFont font = [] {
        QFont made = Theme::font();
        made.setPixelSize(9);
        made.setWeight(QFont::DemiBold);
        return made;
    }();
    return font;
}

}  // namespace

// Turns the stopped playhead into whole quarter seconds, so small moves keep the key: 2.60 s gives
// 10.4, cut to 10, and 2.70 s gives 10 as well. While playing the quarter stays −1, so running
// time changes no key.
PlaybookCard::JobKey PlaybookCard::keyOf(Editor& editor) {
    const Playback& playback = editor.playback();
    std::int64_t quarter = -1;
    if (playback.rate() == 0) {
        const double quarters = std::trunc(playback.time() * 4);
        // The clamp comes before the cast because converting a double outside the integer's range
        // is undefined. Infinite or NaN times count as 0.
        quarter = std::isfinite(quarters) ? static_cast<std::int64_t>(std::clamp(quarters, -1e15, 1e15)) : 0;
    }
    return {quarter, editor.openVideo()};
}

PlaybookCard::PlaybookCard(Editor& editor, PreviewQueue& queue, PlaybookPreview::Item item, QString name,
                           QString about, std::optional<QString> key, Picked picked, std::function<void()> use,
                           QObject* parent)
    : QObject(parent),
      editor_(editor),
      queue_(queue),
      item_(std::move(item)),
      name_(std::move(name)),
      about_(std::move(about)),
      key_(std::move(key)),
      picked_(std::move(picked)),
      use_(std::move(use)) {}

void PlaybookCard::setKeyHint(std::optional<QString> key) {
    if (key == key_) return;
    key_ = std::move(key);
    emit changed();
}

double PlaybookCard::boxHeight(double width, Video::Aspect aspect) {
    const graphics::Size frame = frameSize(aspect);
    return width * frame.height / frame.width;
}

QSizeF PlaybookCard::size(double width, Video::Aspect aspect) {
    return {width, boxHeight(width, aspect) + kGap + QFontMetricsF(Theme::font()).height()};
}

// Held frames are kept at a new width and scaled by paint(); only drawings that start later use
// it.
void PlaybookCard::setWidth(double width) {
    if (!std::isfinite(width) || width == width_) return;
    width_ = std::max(0.0, width);
    emit changed();
}

void PlaybookCard::setShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    if (shown_) {
        restart();
    } else {
        // The job ends; drawings still under way are dropped when they finish.
        ++job_;
        skimWaiting_ = false;
    }
}

void PlaybookCard::setJobKey(const JobKey& key) {
    if (key == jobKey_) return;
    jobKey_ = key;
    if (shown_) restart();
}

// Works out to step 4 for an item without frames(), which make() draws at (4 + 0.5) / 10 = 0.45 of
// its length. An item with frames() rests on step 0.
int PlaybookCard::restingStep() const { return item_.frames() ? 0 : kSteps * 4 / 10; }

void PlaybookCard::restart() {
    // The number must rise before make() reads it, or the new request would belong to the job that
    // just ended.
    ++job_;
    skimWaiting_ = false;
    frames_.clear();
    const int resting = restingStep();
    make([resting] { return resting; });
    emit changed();
}

// Hands the queue three callbacks that share the settled step through chosen: wanted settles it
// and declines if the job is over or the frame is held, start renders it, done stores it. The step
// is asked for late because the pointer may have moved since the request.
void PlaybookCard::make(std::function<int()> step) {
    const std::uint64_t job = job_;
    auto chosen = std::make_shared<int>(0);
    queue_.ask({
        .owner = this,
        .wanted =
            [this, job, step, chosen] {
                *chosen = step();
                return job == job_ && !frames_.contains(*chosen);
            },
        .start =
            [this, chosen] {
                // Items with frames() are sampled at the start of each tenth, others in its
                // middle: step 3 gives 0.30 or 0.35.
                const double fraction = item_.frames() ? *chosen / double(kSteps) : (*chosen + 0.5) / kSteps;
                const double offset = item_.settled() + fraction * item_.length();
                const double width = std::max(width_, kNarrowestDrawing);
                PlaybookPreview::Scene scene = PlaybookPreview::scene(item_, editor_, offset);
                return Workers::run(
                    [scene = std::move(scene), width] { return PlaybookPreview::render(scene, width); });
            },
        .done =
            [this, job, chosen](QImage picture) {
                // A drawing of an earlier job never lands in the new cache.
                if (job != job_) return;
                if (picture.isNull())
                    frames_.erase(*chosen);
                else
                    frames_[*chosen] = std::move(picture);
                emit changed();
            },
    });
}

// One request at a time waits for the pointer. Sweeping from step 2 to 7 before its turn queues a
// single drawing, which reads showing_ when asked and so draws 7, not the steps between.
void PlaybookCard::setShowing(int showing) {
    if (showing == showing_) return;
    showing_ = showing;
    emit changed();
    if (skimWaiting_ || !shown_) return;
    skimWaiting_ = true;
    const std::uint64_t job = job_;
    make([this, job] {
        // An old job's request must not lower the flag, as the new job may have raised it again
        // for a request of its own.
        if (job == job_) skimWaiting_ = false;
        return showing_;
    });
}

void PlaybookCard::hover(double x) {
    if (!std::isfinite(x)) return;
    skim_ = std::clamp(x, 0.0, width_);
    // At width 120, x = 60 gives 5, and the right edge x = 120 gives 10, which the clamp brings
    // back to the last step, 9. Clamping the double first keeps a far-off x from overflowing the
    // cast.
    const double part = std::trunc(x / std::max(width_, 1.0) * kSteps);
    emit changed();
    setShowing(static_cast<int>(std::clamp(part, 0.0, double(kSteps - 1))));
}

void PlaybookCard::leave() {
    skim_.reset();
    emit changed();
    setShowing(restingStep());
}

void PlaybookCard::click() {
    picked_.set(item_);
    emit changed();
}

// Compares by item, not by card, so a card made anew for the same item still counts as picked.
bool PlaybookCard::isPicked() const { return picked_.get() == std::optional(item_); }

void PlaybookCard::doubleClick() {
    click();
    if (use_) use_();
}

QImage PlaybookCard::frame(int step) const {
    const auto held = frames_.find(step);
    return held == frames_.end() ? QImage() : held->second;
}

QImage PlaybookCard::shownFrame() const { return hasFrame(showing_) ? frame(showing_) : frame(restingStep()); }

QRectF PlaybookCard::personBadge(Video::Aspect aspect) const {
    // 8 + 2 × 3 makes a badge 14 wide; on a card 120 wide it starts at 120 − 4 − 14 = 102.
    // tooltip() and paint() share this square, so the hint appears where the badge is drawn.
    const double side = kPersonSide + 2 * kPersonPadding;
    const double height = boxHeight(width_, aspect);
    return {width_ - kBadgeInset - side, height - kBadgeInset - side, side, side};
}

QString PlaybookCard::tooltip(QPointF inCard, Video::Aspect aspect) const {
    const Book* book = item_.asBook();
    if (book && book->folder && personBadge(aspect).contains(inCard)) return QStringLiteral("Yours, in the library folder");
    return about_.isEmpty() ? name_ : about_;
}

void PlaybookCard::paint(QPainter& painter, Video::Aspect aspect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, width_, boxHeight(width_, aspect));
    QPainterPath shape;
    shape.addRoundedRect(box, kCorner, kCorner);

    // The rounded corners come from filling the shape, not from a clip path: a clip path makes the
    // raster engine build a mask for every card on every paint.
    painter.setPen(Qt::NoPen);
    painter.fillPath(shape, Qt::black);
    if (const QImage picture = shownFrame(); !picture.isNull()) {
        const QSizeF fitted = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF place(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        QBrush texture(picture);
        // Maps picture pixels onto the fitted place. A texture brush repeats beyond its image, so
        // the fill below is cut to that place and the black shows through beside it.
        texture.setTransform(QTransform(fitted.width() / picture.width(), 0, 0, fitted.height() / picture.height(),
                                        place.x(), place.y()));
        QPainterPath framed;
        framed.addRect(place);
        painter.fillPath(place == box ? shape : shape.intersected(framed), texture);
    } else {
        // Still being drawn: a small spinner.
        const QRectF ring(box.center() - QPointF(7, 7), QSizeF(14, 14));
        painter.setPen(QPen(Theme::secondary(), 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(ring, 90 * 16, -270 * 16);
    }

    const bool picked = isPicked();
    const double stroke = picked ? 2 : 1;
    painter.setPen(QPen(picked ? Theme::picked() : Theme::line(), stroke));
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so pulling in by half the stroke keeps the line within the box; a
    // picked card's stroke of 2 gives an inset of 1 and a radius of 4.
    const QRectF inside = box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    painter.drawRoundedRect(inside, kCorner - stroke / 2, kCorner - stroke / 2);

    if (key_) {
        const QFontMetricsF metrics(badgeFont());
        const QSizeF badge(metrics.horizontalAdvance(*key_) + 8, metrics.height() + 2);
        const QRectF where(box.right() - kBadgeInset - badge.width(), kBadgeInset, badge.width(), badge.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 153));
        painter.drawRoundedRect(where, 3, 3);
        painter.setFont(badgeFont());
        painter.setPen(Theme::text());
        painter.drawText(where, Qt::AlignCenter, *key_);
    }
    if (const Book* book = item_.asBook(); book && book->folder) {
        const QRectF badge = personBadge(aspect);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 153));
        painter.drawEllipse(badge);
        SymbolIcons::paint(painter, badge, kPersonSide, u"person.fill", Theme::text());
    }
    if (skim_) {
        painter.fillRect(QRectF(*skim_, 0, 1.5, box.height()), Theme::skimmer());
    }

    painter.setFont(Theme::font());
    painter.setPen(Theme::text());
    const QFontMetricsF metrics(Theme::font());
    const QRectF line(0, box.bottom() + kGap, width_, metrics.height());
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(name_, Qt::ElideRight, width_));
    painter.restore();
}

}  // namespace tarvi
