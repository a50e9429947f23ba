/*
 * Draws the pictures of cards and loads them as they are needed. paint() asks for a card's resting
 * still and hover() for the one under the pointer, each only when the source or second differs
 * from what was last asked. A finished load is stored in the card's state and the view repainted,
 * which draws it. Tickets sort out late arrivals, and states unused for long are dropped as new
 * cards come into view.
 */
#include "app/Window/Browser/SkimmedStill.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/Editor/Editor.h"
#include "app/Editor/Workers.h"
#include "app/Window/Browser/CardSymbols.h"
#include "app/Window/Stills/StillPicture.h"
#include "app/Window/Theme.h"
#include "core/Intake/Filmstrip.h"

namespace tarvi {

namespace {

constexpr double cornerRadius = 5;
constexpr double borderWidth = 2;
constexpr double skimLineWidth = 1.5;
constexpr double missingSymbolSide = 22;
// Whole seconds within this bound fit a signed 64-bit number with room to spare.
constexpr double largestSecond = 9.0e18;

// No value means there is no filmstrip to load from, while a null image means that making the
// still failed. The job holds its own share of the strip, which keeps it alive until the job ends.
std::optional<QFuture<QImage>> loadFromFilmstrip(Editor& editor, const Uuid& source, std::int64_t second) {
    std::shared_ptr<Filmstrip> strip = editor.filmstrip(source);
    if (!strip) return std::nullopt;
    return Workers::run([strip = std::move(strip), second] {
        try {
            return StillPicture::image(strip->make(second));
        } catch (const std::exception&) {
            // A still that cannot be made leaves the placeholder.
            return QImage();
        }
    });
}

}  // namespace

SkimmedStill::SkimmedStill(Editor& editor, QWidget& view)
    : QObject(&view), editor_(editor), view_(&view), load_([&editor](const Uuid& source, std::int64_t second) {
          return loadFromFilmstrip(editor, source, second);
      }) {}

// Maps the pointer's place across the card to a time in the span: with a span of 10 to 20, x at 50
// of a width of 200 gives 12.5, so second 12. A width below 1 counts as 1, which avoids dividing
// by zero.
std::optional<std::int64_t> SkimmedStill::skimSecond(TimeRange span, double x, double width) {
    const double time = span.lower + x * (span.upper - span.lower) / std::max(width, 1.0);
    // Written as a negation so that NaN fails as well; converting NaN or a value too large to an
    // integer would be undefined.
    if (!(std::fabs(time) < largestSecond)) return std::nullopt;
    return static_cast<std::int64_t>(std::trunc(time));
}

// What was asked is noted before the load starts, so the repaints that follow do not ask again,
// even if the load yields nothing. Tickets come from one counter for all cards, with the newest
// kept separately for skim and rest so that neither cancels the other.
void SkimmedStill::request(const Uuid& card, State& state, const Asked& asked, bool skim) {
    (skim ? state.skim : state.rest) = asked;
    const std::uint64_t ticket = ++tickets_;
    (skim ? state.skimTicket : state.restTicket) = ticket;
    std::optional<QFuture<QImage>> loading = load_(asked.source, asked.second);
    if (!loading) return;
    // Passing this as context runs the handler in this object's thread and ties it to the object's
    // lifetime. The state is looked up again by id because it may have been erased during the
    // load.
    loading->then(this, [this, card, ticket, skim](QImage picture) {
        const auto found = states_.find(card);
        if (found == states_.end()) return;
        State& arrived = found->second;
        // Only the card's newest request of this kind may show.
        if ((skim ? arrived.skimTicket : arrived.restTicket) != ticket) return;
        (skim ? arrived.skimmed : arrived.still) = std::move(picture);
        repaint();
    });
}

void SkimmedStill::repaint() {
    if (view_) view_->update();
}

// Calls are counted in paints_, including those from hover(), and the count serves as the clock
// for ageing. If kept were 100, a new card arriving at 200 states would erase those last used more
// than 100 calls ago. The erasing comes before the new state is added, so that one is not at risk.
SkimmedStill::State& SkimmedStill::stateOf(const Uuid& card) {
    auto found = states_.find(card);
    if (found == states_.end()) {
        // Pictures of cards long out of sight go, so that scrolling through thousands of cards
        // keeps only those near the view.
        if (states_.size() >= 2 * kept)
            std::erase_if(states_, [this](const auto& entry) { return entry.second.painted + kept < paints_; });
        found = states_.try_emplace(card).first;
    }
    found->second.painted = ++paints_;
    return found->second;
}

void SkimmedStill::hover(const Uuid& card, double x, double width, const Shown& shown) {
    hovered_ = card;
    // The place is held within the card, and a value that is not finite becomes 0; paint() draws
    // the skim line here.
    x_ = std::clamp(std::isfinite(x) ? x : 0.0, 0.0, std::max(width, 0.0));
    // The line moves with the pointer even when the second stays the same, so the repaint does not
    // wait for a new picture.
    repaint();
    const std::optional<std::int64_t> second = skimSecond(shown.span, x_, width);
    if (!second) return;
    State& state = stateOf(card);
    const Asked asked{shown.source, *second};
    // Moving from 12.1 to 12.9 stays in second 12 and starts no new load.
    if (state.skim != asked) request(card, state, asked, true);
}

void SkimmedStill::leave() {
    if (std::exchange(hovered_, std::nullopt)) repaint();
}

// Returns the area outside the rounded outline, not the outline itself. The path and border_ are
// kept for the last size, so cards of one size share them, and border_ fits only after this was
// called with the card's size.
const QPainterPath& SkimmedStill::rounded(const QSizeF& size) {
    if (size != roundedSize_) {
        roundedSize_ = size;
        QPainterPath outline;
        outline.addRoundedRect(QRectF(QPointF(0, 0), size), cornerRadius, cornerRadius);
        // What lies outside the rounded outline: the corners painted over in the pane's colour.
        QPainterPath whole;
        whole.addRect(QRectF(QPointF(0, 0), size));
        rounded_ = whole.subtracted(outline);
        border_ = QPainterPath();
        // The pen is centred on its path: an inset of 1 makes the 2-pixel stroke reach exactly to
        // the edge, and a path radius of 4 gives its outer side the radius of 5.
        const double inset = borderWidth / 2;
        border_.addRoundedRect(QRectF(inset, inset, size.width() - borderWidth, size.height() - borderWidth),
                               cornerRadius - inset, cornerRadius - inset);
    }
    return rounded_;
}

void SkimmedStill::paint(QPainter& painter, const QRectF& box, const Uuid& card, const Shown& shown) {
    State& state = stateOf(card);
    const bool missing = editor_.missing().contains(shown.source);
    if (!missing) {
        // Asked from within painting, so only cards that are really drawn load a still.
        if (const auto second = StillPicture::wholeSecond(shown.rest)) {
            const Asked rest{shown.source, *second};
            if (state.rest != rest) request(card, state, rest, false);
        }
    }
    // Made at the first paint and shared by all cards from then on, so their colours stay as the
    // theme gave them at that time.
    static const QBrush raised(Theme::raised());
    static const QBrush pane(Theme::pane());
    static const QBrush skimmer(Theme::skimmer());
    static const QPen pickedPen(Theme::picked(), borderWidth);
    static const QPen halfPickedPen(Theme::faded(Theme::picked(), 0.5), borderWidth);

    const QTransform was = painter.transform();
    // The cached paths start at 0, 0, so the origin is moved to the card; the old transform is put
    // back at the end.
    painter.translate(box.topLeft());
    const QRectF area(QPointF(0, 0), box.size());
    const QPainterPath& corners = rounded(box.size());
    painter.fillRect(area, raised);
    const bool skimming = hovered_ == card;
    // Until the first skimmed picture arrives the resting still stays, so the card does not go
    // blank.
    const QImage& picture = skimming && !state.skimmed.isNull() ? state.skimmed : state.still;
    if (!picture.isNull()) painter.drawImage(area, picture, StillPicture::crop(picture, area.size()));
    if (missing)
        CardSymbols::paint(painter, area, missingSymbolSide, QStringLiteral("questionmark.folder"), Theme::tertiary());
    if (skimming) painter.fillRect(QRectF(x_, 0, skimLineWidth, area.height()), skimmer);
    // Painted after the picture and the skim line to cut both to the rounded shape, but before the
    // border, which must lie on top.
    painter.fillPath(corners, pane);
    if (shown.picked) {
        painter.setBrush(Qt::NoBrush);
        // The frame is at full strength only while the browser is what is being inspected.
        painter.setPen(editor_.inspecting() == Inspecting::browser ? pickedPen : halfPickedPen);
        painter.drawPath(border_);
    }
    painter.setTransform(was);
}

}  // namespace tarvi
