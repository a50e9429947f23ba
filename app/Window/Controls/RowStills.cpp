/*
 * Paints list stills out of a cache that fills itself as rows are painted. paint() finds or
 * creates the entry, ask() starts a load for a new one, and the finished picture is stored in the
 * entry and the view updated, which leads to another paint(). The running count of paints serves
 * as the clock by which forgetOld() drops entries that have not been painted lately.
 */
#include "app/Window/Controls/RowStills.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <exception>

#include "app/Editor/Editor.h"
#include "app/Editor/Handback.h"
#include "app/Editor/Workers.h"
#include "app/Window/Stills/StillPicture.h"

namespace tarvi {

namespace {

// Pictures are kept at twice the row's size, for screens of two pixels a point.
constexpr QSize keptSize{112, 64};

// The still cropped to fill the kept size, in pixels of its own (the still itself is let go).
QImage filled(const QImage& still) {
    if (still.isNull()) return {};
    // At four bytes a pixel, a kept picture takes 112 × 64 × 4 = 28,672 bytes, whatever the size
    // of the still it came from.
    QImage out(keptSize, QImage::Format_RGB32);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(keptSize)), still, StillPicture::crop(still, QSizeF(keptSize)));
    return out;
}

std::optional<QFuture<QImage>> loadFromFilmstrip(Editor& editor, const Uuid& source, std::int64_t second) {
    std::shared_ptr<Filmstrip> strip = editor.filmstrip(source);
    if (!strip) return std::nullopt;
    return Workers::runGivingWay([strip = std::move(strip), second] {
        try {
            return filled(StillPicture::image(strip->make(second)));
        } catch (const std::exception&) {
            // A still that cannot be made leaves the placeholder.
            return QImage();
        }
    });
}

}  // namespace

std::size_t RowStills::KeyHash::operator()(const Key& key) const noexcept {
    // The multiplication spreads neighbouring seconds over the whole hash before it is mixed with
    // the source's.
    return std::hash<Uuid>{}(key.source) ^ (std::hash<std::int64_t>{}(key.second) * 0x9e3779b97f4a7c15ULL);
}

// The default loader holds the editor by reference, so the editor must outlive this object. The
// view is the parent and deletes it.
RowStills::RowStills(Editor& editor, QWidget& view)
    : QObject(&view), editor_(editor), view_(&view), load_([&editor](const Uuid& source, std::int64_t second) {
          return loadFromFilmstrip(editor, source, second);
      }) {}

void RowStills::paint(QPainter& painter, const QRectF& box, const Uuid& source, double at) {
    ++paints_;
    const QImage* still = nullptr;
    if (const std::optional<std::int64_t> second = StillPicture::wholeSecond(at); second && !editor_.missing().contains(source)) {
        const Key key{source, *second};
        auto found = entries_.find(key);
        if (found == entries_.end()) {
            // The entry goes in before the picture exists, so repaints during the load find it and
            // do not ask again. It also stays when no load could be started.
            found = entries_.emplace(key, Entry{}).first;
            ask(key);
        }
        found->second.painted = paints_;
        still = &found->second.still;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(box, cornerRadius, cornerRadius);
    // Intersecting keeps whatever clip the caller has already set on the painter.
    painter.setClipPath(rounded, Qt::IntersectClip);
    StillPicture::paint(painter, box, still ? *still : QImage(), box);
    painter.restore();
    // Comes last because `still` points into an entry. Nothing is dropped until there are more
    // than 800 entries, and the one just painted carries the current count, so it stays.
    if (entries_.size() > 2 * kept) forgetOld();
}

void RowStills::ask(const Key& key) {
    std::optional<QFuture<QImage>> making = load_(key.source, key.second);
    if (!making) return;
    ++loads_;
    Handback::whenDone(*this, *making, [this, key](QImage still) {
        // An entry forgotten meanwhile stays forgotten; its row asks again when painted.
        const auto found = entries_.find(key);
        if (found == entries_.end()) return;
        found->second.still = std::move(still);
        if (view_) view_->update();
    });
}

void RowStills::forgetOld() {
    // With `paints_` at 1000, an entry last painted at 600 stays and one at 599 goes.
    std::erase_if(entries_, [this](const auto& entry) { return entry.second.painted + kept < paints_; });
}

}  // namespace tarvi
