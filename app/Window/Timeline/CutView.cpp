/*
 * Draws one cut of the picture row and supplies its name, tooltip and context menu. The
 * constructor settles the kind, the holding clip, both texts and the quiet stretches, and the rest
 * of the class reads them. paint narrows the work to the visible x range, draws the name line,
 * lets paintBody fill what is below according to the kind, then covers the corners and strokes the
 * outline last. Although paint is const, it rewrites the cached name layout whenever the width
 * changes.
 */
#include "app/Window/Timeline/CutView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include "app/Editor/Editor.h"
#include "app/Editor/Timecode.h"
#include "app/Window/Controls/ColourMix.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Inspector/LengthText.h"
#include "app/Window/Theme.h"
#include "app/Window/Timeline/BookCache.h"
#include "app/Window/Timeline/FilmstripRow.h"
#include "app/Window/Timeline/Hatching.h"
#include "app/Window/Timeline/Quiet.h"
#include "app/Window/Timeline/TimelineLook.h"
#include "app/Window/Timeline/TimelineStyle.h"
#include "app/Window/Timeline/Waveform.h"
#include "app/Window/Controls/ShapedText.h"
#include "platform/system/Files.h"

namespace tarvi {

namespace {

constexpr double cutRadius = 4;
constexpr double namePadding = 5;
// A cut starting this little before its clip still belongs to it.
constexpr double clipLead = 0.01;
// Opacity of a muted cut's waveform; its background and the muted symbol are drawn at full
// strength.
constexpr double mutedBars = 0.3;
constexpr double symbolSide = 9;
constexpr double symbolInset = 4;

// Gives only the last part of the path. A null source is allowed and reads "Missing", so the
// constructor passes its source on unchecked.
QString fileName(const Source* source) {
    return source ? QString::fromStdString(Path(source->path).filename().string()) : QStringLiteral("Missing");
}

QString fine(double seconds) { return QString::fromStdString(Timecode::fine(seconds)); }

// The corner outside a rounded corner of the cutRadius, for the top-left corner at the origin.
const QPainterPath& cornerMask() {
    static const QPainterPath mask = [] {
        QPainterPath made;
        made.moveTo(0, 0);
        made.lineTo(cutRadius, 0);
        // The arc runs counter-clockwise from (4, 0) to (0, 4), so closing the path back to the
        // origin leaves just the sliver outside the curve.
        made.arcTo(QRectF(0, 0, 2 * cutRadius, 2 * cutRadius), 90, 90);
        made.closeSubpath();
        return made;
    }();
    return mask;
}

// Rounds the frame's corners by covering what lies outside them with the track's background:
// cheaper than clipping every cut to a rounded shape, and the background is the same everywhere.
void roundCorners(QPainter& painter, const QRectF& frame) {
    // Each corner is paired with the clockwise turn that lays the top-left mask on it: at the top
    // right, 90 degrees points the mask's x axis down and its y axis left, both into the frame.
    const std::array<std::pair<QPointF, double>, 4> corners{{{frame.topLeft(), 0},
                                                             {frame.topRight(), 90},
                                                             {frame.bottomRight(), 180},
                                                             {frame.bottomLeft(), 270}}};
    const QTransform kept = painter.transform();
    for (const auto& [corner, turn] : corners) {
        painter.translate(corner);
        painter.rotate(turn);
        painter.fillPath(cornerMask(), TimelineStyle::brush(Theme::window()));
        // Going back to the saved transform after each corner keeps the moves and turns from
        // adding up, and leaves the painter as the caller had it.
        painter.setTransform(kept);
    }
}

// The muted symbol, drawn once at three times the density.
const QImage& mutedSymbol() {
    static const QImage symbol = [] {
        constexpr int density = 3;
        QImage made(static_cast<int>(symbolSide) * density, static_cast<int>(symbolSide) * density,
                    QImage::Format_ARGB32_Premultiplied);
        // The image is 27 pixels wide but counts as 9 points, so the painter below and the callers
        // both work in points.
        made.setDevicePixelRatio(density);
        // A new QImage holds uninitialised pixels, so it must be cleared before the symbol is
        // drawn over it.
        made.fill(Qt::transparent);
        QPainter painter(&made);
        SymbolIcons::paint(painter, QRectF(0, 0, symbolSide, symbolSide), symbolSide, u"speaker.slash.fill",
                           Theme::text());
        return made;
    }();
    return symbol;
}

const QColor& generatedFill() {
    static const QColor colour = ColourMix::mixed(Theme::overlay(), Qt::black, 0.45);
    return colour;
}

const QColor& waveformBackground() {
    static const QColor colour = ColourMix::mixed(Theme::cut(), Qt::black, 0.55);
    return colour;
}

}  // namespace

// A generator takes precedence over `missing`, so such a cut is generated even when both are
// given. Clip and source may be null.
CutView::CutView(Editor& editor, const Cut& cut, bool missing, const Clip* clip, const Source* source,
                 BookCache& books, double quietLeast)
    : cut_(cut), kind_(cut.generator ? Kind::generated : missing ? Kind::missing : Kind::footage) {
    // The needed fields are copied, so the view keeps no pointer into the project's clips.
    if (clip) clip_ = Holder{clip->id, clip->source, clip->tag()};
    const QString length = lengthText(cut.end - cut.start);
    if (cut.generator) {
        const Generator& generator = *cut.generator;
        const Book* book = books.book(generator.playbook, generator.version);
        name_ = book ? QString::fromStdString(book->playbook.name) : QStringLiteral("Generator");
        // A title that is present and not empty follows the playbook's name, as in "Intro:
        // Welcome"; otherwise the name stands alone.
        if (generator.values)
            if (const auto title = generator.values->find("title"); title != generator.values->end() && !title->second.empty())
                name_ += QStringLiteral(": ") + ShapedText::prefix(title->second);
        help_ = name_ + QStringLiteral(" (") + length + QStringLiteral(")");
        // Returning here leaves the quiet stretches empty for a generated cut.
        return;
    }
    name_ = clip ? ShapedText::prefix(editor.title(*clip)) : fileName(source);
    help_ = QString::fromStdString(clip_ ? clip_->tag : std::string()) + QStringLiteral(" ") + fileName(source) +
            QStringLiteral(" ") + fine(cut.start) + QStringLiteral("–") + fine(cut.end) + QStringLiteral(" (") + length +
            QStringLiteral(")");
    // Quiet stretches are looked up just for footage with a positive length; an empty or reversed
    // cut keeps an empty list.
    if (kind_ == Kind::footage && cut.start < cut.end)
        quiet_ = editor.project().quiet(cut.source, {cut.start, cut.end}, quietLeast);
}

// For a cut starting at 5.0, a clip from 5.008 still holds it, since 5.008 ≤ 5.01, while a clip
// ending at exactly 5.0 does not. Where clips overlap, the order of the list decides.
const Clip* CutView::clipOf(const Cut& cut, const std::vector<const Clip*>& clips) {
    for (const Clip* clip : clips)
        if (clip->source == cut.source && clip->start <= cut.start + clipLead && clip->end > cut.start) return clip;
    return nullptr;
}

// The namespace qualifier is needed: the bare name would find this member again and recurse
// without end.
QString CutView::lengthText(double seconds) { return tarvi::lengthText(seconds); }

std::vector<Uuid> CutView::mutedTogether(const Editor& editor) const {
    if (!editor.isPicked(Pick::cut(cut_.id))) return {cut_.id};
    std::vector<Uuid> ids;
    // The timeline's picks can include other kinds of item, so only the ids of cuts are passed on.
    for (const Pick& pick : editor.timelinePicks())
        if (pick.kind == Pick::Kind::cut) ids.push_back(pick.id);
    return ids;
}

// The actions copy the ids and texts they need and capture no pointer to this view, so they still
// work if the track makes the view anew while the menu is open. The editor is held by reference
// and must outlive the menu.
void CutView::fillMenu(QMenu& menu, Editor& editor) const {
    menu.addAction(QStringLiteral("Split at Playhead"), [&editor] { editor.splitAtPlayhead(); });
    menu.addAction(QStringLiteral("Remove"), [&editor, id = cut_.id] {
        // removeCut takes no id, so the cut is made the pick first.
        editor.setPicked(Pick::cut(id));
        editor.removeCut();
    });
    if (kind_ != Kind::generated) {
        // The label follows this cut's own state, even when several cuts are toggled together.
        // Their ids are gathered when the menu is filled, not when the action runs.
        menu.addAction(cut_.muted == true ? QStringLiteral("Unmute") : QStringLiteral("Mute"),
                       [&editor, ids = mutedTogether(editor)] { editor.toggleMuteCuts(ids); });
        menu.addAction(QStringLiteral("Take Out Quiet Stretches"), [&editor, id = cut_.id] { editor.takeOutQuiet(id); });
    }
    menu.addSeparator();
    if (clip_) {
        menu.addAction(QStringLiteral("Reveal in Browser"), [&editor, clip = *clip_, at = cut_.start] {
            editor.setSidebar(SidebarPick::ofSource(clip.source));
            editor.hold(clip.id, at);
        });
        menu.addAction(QStringLiteral("Copy ID"),
                       [&editor, tag = QString::fromStdString(clip_->tag)] { editor.copyID(tag); });
    }
}

void CutView::paint(QPainter& painter, const QRectF& frame, double from, double to, double scale,
                    const TimelineLook& look, Editor& editor, const StillLoader& stills) const {
    const double left = std::max(from, frame.left());
    const double right = std::min(to, frame.right());
    // Written as a negation so that a NaN bound also ends the drawing here.
    if (!(right > left)) return;
    QRectF body = frame;
    if (look.showsNames()) {
        const QRectF line(frame.left(), frame.top(), frame.width(), TimelineLook::nameHeight);
        paintName(painter, line, left, right);
        // The clamp keeps the body's height from going negative when the frame is shorter than a
        // name line.
        body.setTop(std::min(line.bottom(), frame.bottom()));
    }
    if (body.height() > 0) paintBody(painter, body, left, right, scale, look, editor, stills);

    // Below 8 points either way the four corner covers would overlap, so such a cut keeps square
    // corners.
    const bool rounded = frame.width() >= 2 * cutRadius && frame.height() >= 2 * cutRadius;
    // The covers go over the name and body but under the outline, which would otherwise lose its
    // corners.
    if (rounded) roundCorners(painter, frame);
    painter.setBrush(Qt::NoBrush);
    if (editor.isPicked(Pick::cut(cut_.id))) {
        const double strength = editor.inspecting() == Inspecting::timeline ? 1.0 : 0.5;
        painter.setPen(TimelineStyle::pen(Theme::faded(Theme::picked(), strength), 2));
        // Moving the 2-point stroke in by half its width keeps it inside the frame, and the radius
        // shrinks by the same 1 point to stay parallel to the corner.
        painter.drawRoundedRect(frame.adjusted(1, 1, -1, -1), rounded ? cutRadius - 1 : 0, rounded ? cutRadius - 1 : 0);
    } else {
        painter.setPen(TimelineStyle::pen(Theme::line(), 1));
        painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), rounded ? cutRadius - 0.5 : 0,
                                rounded ? cutRadius - 0.5 : 0);
    }
}

// The fill covers just the visible part, but the text is placed and shortened against the whole
// line, so scrolling neither moves nor reshapes it.
void CutView::paintName(QPainter& painter, const QRectF& line, double from, double to) const {
    const QColor& fill = kind_ == Kind::footage ? Theme::cut() : kind_ == Kind::generated ? Theme::overlay() : Theme::raised();
    painter.fillRect(QRectF(from, line.top(), to - from, line.height()), fill);
    const double room = line.width() - 2 * namePadding;
    if (room <= 0) return;
    // Shortening text is costly, so it is redone only for a new width. The initial −1 never equals
    // a positive room, which forces the first layout, and the name is fixed after construction, so
    // the width is a sufficient key.
    if (room != textWidth_) {
        textWidth_ = room;
        text_.setText(QFontMetricsF(TimelineStyle::nameFont()).elidedText(name_, Qt::ElideRight, room));
        // Plain text keeps a name containing angle brackets from being read as markup.
        text_.setTextFormat(Qt::PlainText);
        text_.prepare(QTransform(), TimelineStyle::nameFont());
    }
    const double x = line.left() + namePadding;
    if (x > to || x + text_.size().width() < from) return;
    TimelineStyle::useFont(painter, TimelineStyle::nameFont());
    painter.setPen(TimelineStyle::pen(Theme::text()));
    painter.drawStaticText(QPointF(x, line.center().y() - text_.size().height() / 2), text_);
}

void CutView::paintBody(QPainter& painter, const QRectF& body, double from, double to, double scale,
                        const TimelineLook& look, Editor& editor, const StillLoader& stills) const {
    const QRectF shown(from, body.top(), to - from, body.height());
    switch (kind_) {
        case Kind::generated:
            painter.fillRect(shown, generatedFill());
            return;
        case Kind::missing:
            painter.fillRect(shown, Theme::faded(Theme::raised(), 0.6));
            // Hatching gets the whole body besides the visible range, so its stripes stay put
            // while the track scrolls.
            Hatching::paint(painter, body, from, to, Theme::faded(Theme::tertiary(), 0.5));
            return;
        case Kind::footage: break;
    }
    // y is the bottom of what has been drawn so far. Each band takes at most what is left: in a
    // body 50 high, a filmstrip of 40 leaves 10 for a waveform that asks for 30.
    double y = body.top();
    if (look.filmstrip > 0) {
        const QRectF band(body.left(), y, body.width(), std::min(look.filmstrip, body.bottom() - y));
        FilmstripRow::paint(painter, band, cut_, scale, from, to, stills);
        y = band.bottom();
    }
    if (look.waveform > 0 && y < body.bottom()) {
        const QRectF band(body.left(), y, body.width(), std::min(look.waveform, body.bottom() - y));
        painter.fillRect(QRectF(from, band.top(), to - from, band.height()), waveformBackground());
        const bool muted = cut_.muted == true;
        painter.setOpacity(muted ? mutedBars : 1.0);
        Waveform::paint(painter, band, editor.loudness(cut_.source), cut_, scale, from, to);
        // Opacity goes back to 1 before the symbol, which would otherwise fade with the bars.
        painter.setOpacity(1.0);
        if (muted) {
            const QRectF symbol(band.left() + symbolInset, band.center().y() - symbolSide / 2, symbolSide, symbolSide);
            if (symbol.right() > from && symbol.left() < to) painter.drawImage(symbol, mutedSymbol());
        }
        y = band.bottom();
    }
    // The quiet stretches cover exactly the bands drawn above, and are skipped when there were
    // none.
    if (look.quiet && y > body.top())
        Quiet::paint(painter, QRectF(body.left(), body.top(), body.width(), y - body.top()), quiet_, cut_, scale, from, to);
}

}  // namespace tarvi
