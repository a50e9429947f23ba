/*
 * Shows one still and replaces it when a background load finishes. The constructor and setMoment
 * both store the moment, raise `run_` and start load(), which hands its number back after the wait
 * so that only the latest load may change the picture.
 */
#include "app/Window/Controls/RowStill.h"

#include <QCoro/QCoroFuture>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "app/Editor/Editor.h"
#include "app/Editor/Workers.h"
#include "app/Window/Stills/StillPicture.h"

namespace tarvi {
namespace {

constexpr double cornerRadius = 3;

}  // namespace

RowStill::RowStill(Editor& editor, const Uuid& source, double at, QWidget* parent)
    : QWidget(parent), editor_(editor), source_(source), second_(StillPicture::wholeSecond(at)) {
    setFixedSize(stillSize);
    load(++run_, source_, second_);
}

void RowStill::setMoment(const Uuid& source, double at) {
    const std::optional<std::int64_t> second = StillPicture::wholeSecond(at);
    if (source == source_ && second == second_) return;
    source_ = source;
    second_ = second;
    load(++run_, source_, second_);
}

// The arguments are taken by value because the coroutine outlives its caller's references once it
// suspends. Without a filmstrip the picture stays as it is and loaded() is not emitted.
QCoro::Task<> RowStill::load(std::uint64_t run, Uuid source, std::optional<std::int64_t> second) {
    // A time no whole second holds (a damaged project) loads nothing.
    const std::shared_ptr<Filmstrip> strip =
        !second || editor_.missing().contains(source) ? nullptr : editor_.filmstrip(source);
    if (strip) {
        // The widget may be destroyed during the wait, so `self` has to be tested before `run_` or
        // any other member is read.
        QPointer<RowStill> self(this);
        QFuture<Filmstrip::Still> making =
            Workers::runGivingWay([strip, second = *second] { return strip->make(second); });
        const Filmstrip::Still made = co_await making;
        // A newer moment asked for meanwhile wins; its own load shows it.
        if (self && run == run_) {
            still_ = StillPicture::image(made);
            update();
            emit loaded();
        }
    }
}

void RowStill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // Clips the picture to the rounded corners.
    painter.setClipPath(rounded);
    StillPicture::paint(painter, QRectF(rect()), still_, QRectF(rect()));
}

}  // namespace tarvi
