#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QPainterPath>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include "core/Format/TimeRange.h"
#include "platform/system/Uuid.h"

class QPainter;

namespace tarvi {

class Editor;

// The 16:9 stills at the top of the cards of one browser view: each rests at a moment, follows
// the pointer across it while it moves there (skimming a span of the source), shows when its
// source is missing and draws the card's picked border. It paints the cards the view asks for and
// keeps their pictures, one entry per card, loaded whole second by whole second from the source's
// filmstrip on worker threads; a card's newest request wins, older answers are dropped. Main
// thread only; the view is repainted when a picture arrives.
class SkimmedStill : public QObject {
    Q_OBJECT

public:
    // What a card shows in its still.
    struct Shown {
        Uuid source;
        // Mapped across the still's width while skimming.
        TimeRange span;
        // Shown while the pointer is away.
        double rest = 0;
        bool picked = false;
    };
    // Starts making the picture of a whole second of a source; nothing when it cannot be made
    // (no filmstrip for the source).
    using Load = std::function<std::optional<QFuture<QImage>>(const Uuid& source, std::int64_t second)>;

    // Loads through the editor's filmstrips.
    SkimmedStill(Editor& editor, QWidget& view);

    // Loads through another loader from now on.
    void setLoad(Load load) { load_ = std::move(load); }

    // Paints the still of `card` into `box`, asking for its rest picture when it has not yet.
    void paint(QPainter& painter, const QRectF& box, const Uuid& card, const Shown& shown);
    // The pointer is over the card's still, `x` pixels from its left edge in a still `width` wide.
    void hover(const Uuid& card, double x, double width, const Shown& shown);
    // The pointer is over no still.
    void leave();

    // The whole second under the pointer: the span mapped across the width (at least 1), taken
    // toward zero; none when that is no number a second can be (a damaged project).
    static std::optional<std::int64_t> skimSecond(TimeRange span, double x, double width);

    // Where the pointer is over the hovered card, if any.
    const std::optional<Uuid>& hovered() const { return hovered_; }

private:
    struct Asked {
        Uuid source;
        std::int64_t second = 0;
        bool operator==(const Asked&) const = default;
    };
    struct State {
        QImage still;
        QImage skimmed;
        std::optional<Asked> rest;
        std::optional<Asked> skim;
        std::uint64_t restTicket = 0;
        std::uint64_t skimTicket = 0;
        // When the card was last drawn or skimmed, counted in card paints.
        std::uint64_t painted = 0;
    };
    // How many card paints back a card's pictures are kept at least.
    static constexpr std::uint64_t kept = 150;

    // Asks for a picture for the card; `skim` chooses which of its two it fills.
    void request(const Uuid& card, State& state, const Asked& asked, bool skim);
    void repaint();
    // The card's entry, made when it has none; marked as just painted.
    State& stateOf(const Uuid& card);
    const QPainterPath& rounded(const QSizeF& size);

    Editor& editor_;
    QPointer<QWidget> view_;
    Load load_;
    std::unordered_map<Uuid, State> states_;
    std::uint64_t tickets_ = 0;
    std::uint64_t paints_ = 0;
    std::optional<Uuid> hovered_;
    double x_ = 0;
    // The corners outside the rounded outline and the picked border, for the last size drawn, so
    // a steady paint builds no path.
    QPainterPath rounded_;
    QPainterPath border_;
    QSizeF roundedSize_;
};

}  // namespace tarvi
