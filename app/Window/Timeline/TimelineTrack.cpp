/*
 * Paints the timeline's rows in one widget and sends pointer, menu, tooltip and drop events to
 * whatever lies under the pointer. State flows one way: restyle() reads the look, relayout() works
 * out the rows, and changed() renews what derives from both, namely the bands, minimum height,
 * playhead, stills and lens. A left press chooses one owner (the ruler seek, the picture gesture,
 * a block, a caption or the background box), and the moves and the release go to it. Hit tests and
 * painting use track x, the widget's x plus offset_, while pressed_ stays in widget coordinates.
 */
#include "app/Window/Timeline/TimelineTrack.h"

#include <algorithm>
#include <cmath>

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "app/Editor/Editor.h"
#include "app/Editor/Preferences.h"
#include "app/Window/Theme.h"
#include "app/Window/Timeline/FilmstripRow.h"
#include "app/Window/Timeline/Playhead.h"
#include "core/Render/VideoTime.h"

namespace tarvi {

namespace {

// The snap reach the pane draws with, whatever is stored.
constexpr double paneSnapReach = 8;

// The snap reach is left out on purpose of these keys: restyle() replaces it with paneSnapReach,
// so a newly stored one would change nothing here.
bool isLookKey(const QString& key) {
    for (const char* own : {TimelineLook::namesKey, TimelineLook::filmstripKey, TimelineLook::waveformKey,
                            TimelineLook::quietKey, TimelineLook::quietLeastKey})
        if (key == QLatin1String(own)) return true;
    return false;
}

}  // namespace

TimelineTrack::TimelineTrack(Editor& editor, Preferences& preferences, QWidget* parent)
    : QWidget(parent), editor_(editor), preferences_(preferences), layout_(std::make_unique<TrackLayout>(editor)) {
    setObjectName(QStringLiteral("Track"));
    // Tells Qt that the widget covers all its pixels itself, so Qt erases nothing beforehand.
    // paintEvent() must therefore fill the dirty area before it draws.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The blade and the skimmer follow the pointer without a press, and it takes the shape of a
    // caption's handle.
    setMouseTracking(true);
    setAcceptDrops(true);
    drop_ = new TimelineDrop(
        editor_, preferences_.store(),
        [this](double y) -> std::optional<TimelineRow> {
            // Reads bands_ at the time of the call, so it sees the rows as last laid out. Bands
            // are half open: where one ends at 50 and the next begins there, y = 50 belongs to the
            // next.
            for (const TimelineGeometry::Band& band : bands_)
                if (y >= band.top && y < band.bottom) return band.row;
            return std::nullopt;
        },
        this);
    connect(drop_, &TimelineDrop::markersChanged, this, qOverload<>(&QWidget::update));
    // Width and zoom go in before the first restyle(), because the scale that changed() works with
    // comes from this geometry.
    geometry_.width = width();
    geometry_.zoom = editor_.zoom();
    restyle();
    // restyle() lays the rows out only if the stored quiet length differs from the default in
    // geometry_; this call covers the case where it does not.
    relayout();

    for (const auto signal : {&Editor::projectChanged, &Editor::openVideoChanged, &Editor::missingChanged})
        connect(&editor_, signal, this, &TimelineTrack::relayout);
    connect(&editor_, &Editor::switchesChanged, this, &TimelineTrack::restyle);
    connect(&editor_, &Editor::toolChanged, this, [this] {
        placeLens();
        update();
    });
    connect(&editor_, &Editor::zoomChanged, this, [this] {
        geometry_.zoom = editor_.zoom();
        changed();
    });
    for (const auto signal : {&Editor::picksChanged, &Editor::inspectorChanged})
        connect(&editor_, signal, this, qOverload<>(&QWidget::update));
    connect(&editor_, &Editor::loudnessChanged, this, qOverload<>(&QWidget::update));
    connect(&preferences_, &Preferences::changed, this, [this](const QString& key) {
        if (isLookKey(key)) restyle();
    });
    connect(&editor_.playback(), &Playback::timeChanged, this, &TimelineTrack::movePlayhead);
    connect(&stills_, &StillLoader::loaded, this, qOverload<>(&QWidget::update));
}

TimelineTrack::~TimelineTrack() = default;

void TimelineTrack::setOffset(double offset) {
    // NaN, infinite and negative offsets become 0; there is no upper limit here. The comparison
    // uses the cleaned value, so setting -5 while at 0 does nothing.
    const double held = std::isfinite(offset) ? std::max(offset, 0.0) : 0.0;
    if (held == offset_) return;
    offset_ = held;
    // Other cuts come into view, and the lens has to be moved as well: it is placed in widget
    // coordinates while the blade it belongs to is held in track x.
    wantStills();
    placeLens();
    update();
}

void TimelineTrack::setFrozen(std::optional<double> scale) {
    // Two empty optionals compare equal, so releasePicture() can lift the freeze without knowing
    // whether there was one.
    if (scale == geometry_.frozen) return;
    geometry_.frozen = scale;
    changed();
}

double TimelineTrack::scale() const { return geometry_.scale(layout_->length()); }

double TimelineTrack::contentWidth() const { return geometry_.contentWidth(scale(), layout_->length()); }

void TimelineTrack::restyle() {
    TimelineLook look = TimelineLook::current(preferences_);
    look.snapReach = paneSnapReach;
    // Compared before the look is replaced below. The quiet length is the one look setting handed
    // to the layout; the others only affect the geometry and the painting.
    const bool quietChanged = look.quietLeast != geometry_.look.quietLeast;
    geometry_.look = look;
    geometry_.headers = editor_.headers();
    if (quietChanged)
        relayout();
    else
        changed();
}

void TimelineTrack::relayout() {
    // When update() returns false the rows stand as they are, and no repaint or contentChanged()
    // follows. Otherwise the row facts are copied into geometry_ first, since changed() derives
    // the bands from it.
    if (!layout_->update(geometry_.look.quietLeast)) return;
    geometry_.layered = layout_->layersHeight();
    geometry_.overlays = layout_->hasOverlays();
    geometry_.sounds = layout_->hasSounds();
    geometry_.music = layout_->hasMusic();
    changed();
}

// The one place that renews what depends on geometry_. The bands come first because placeLens()
// looks up the picture row in them, and the signal goes last so that its receivers read finished
// values.
void TimelineTrack::changed() {
    bands_ = geometry_.rows();
    // Band heights stored by other means than the form may be anything.
    constexpr double tallest = 1e6;
    // Clamped before the cast, since converting a double beyond the range of int is undefined.
    // Rounding up keeps the last row whole: 210.2 becomes 211.
    setMinimumHeight(static_cast<int>(std::ceil(std::clamp(geometry_.height(), 0.0, tallest))));
    playheadX_ = editor_.playback().time() * scale();
    wantStills();
    placeLens();
    update();
    emit contentChanged();
}

void TimelineTrack::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // changed() sets the minimum height, which can itself resize the widget. Passing over resizes
    // that leave the width alone keeps that from running round again.
    if (geometry_.width == width()) return;
    geometry_.width = width();
    changed();
}

void TimelineTrack::movePlayhead() {
    const double x = editor_.playback().time() * scale();
    if (x == playheadX_) return;
    // Only the strips the old and the new playhead cover are painted again.
    const QRectF before = Playhead::bounds(playheadX_ - offset_, height()).adjusted(-1, 0, 1, 0);
    // The old strip had to be measured before this assignment, or the playhead would stay painted
    // at its former place. Strips that are not finite are skipped below, as they cannot be turned
    // into whole pixels.
    playheadX_ = x;
    const QRectF after = Playhead::bounds(playheadX_ - offset_, height()).adjusted(-1, 0, 1, 0);
    if (std::isfinite(before.left())) update(before.toAlignedRect());
    if (std::isfinite(after.left())) update(after.toAlignedRect());
}

void TimelineTrack::wantStills() {
    // Several changes in one turn of the event loop, such as a scroll and a zoom, share one queued
    // call, which reads the state the last of them left. Qt drops the call if the track is
    // destroyed first.
    if (stillsAsked_) return;
    stillsAsked_ = true;
    QMetaObject::invokeMethod(this, &TimelineTrack::loadStills, Qt::QueuedConnection);
}

void TimelineTrack::loadStills() {
    // Cleared before the work, so that a change from here on queues a fresh call.
    stillsAsked_ = false;
    std::vector<StillLoader::Wanted> wanted;
    const double scale = this->scale();
    const TimelineLook& look = geometry_.look;
    // The height left for the filmstrip under the name strip. When the names take up all of the
    // picture row, no stills are asked for.
    const double body = geometry_.pictureHeight() - (look.showsNames() ? TimelineLook::nameHeight : 0);
    if (look.filmstrip > 0 && body > 0 && TimelineGeometry::usable(scale)) {
        const double from = offset_;
        const double to = offset_ + width();
        const auto [first, last] = layout_->cutsBetween(from, to, scale);
        for (std::size_t i = first; i < last; ++i) {
            const CutView& view = layout_->cuts()[i];
            if (view.kind() != CutView::Kind::footage) continue;
            // FilmstripRow counts from the cut's own left edge, so the visible range is shifted by
            // it. For a cut starting at 300 and a view from 500 to 900, the range passed is 200 to
            // 600.
            const double left = layout_->span(i, scale).first;
            const FilmstripRow::Seconds cells =
                FilmstripRow::visible(view.cut(), scale, look.filmstrip, from - left, to - left);
            if (cells.count == 0) continue;
            const auto filmstrip = editor_.filmstrip(view.cut().source);
            for (std::int64_t k = 0; k < cells.count; ++k) wanted.push_back({filmstrip, cells.at(k)});
        }
    }
    // Handed over even when empty, as with a hidden filmstrip or an unusable scale, so that the
    // loader gets the present wishes in place of none at all.
    stills_.want(std::move(wanted));
}

void TimelineTrack::seekFromRuler(double x) {
    const auto time = Ruler::seekTime(x, scale(), layout_->length());
    if (!time) return;
    // A drag along the ruler runs this for each movement, so the focus is set only when it is
    // elsewhere.
    if (editor_.focus() != Viewer::video) editor_.setFocus(Viewer::video);
    editor_.playback().seek(*time);
}

const std::vector<LaneBlock>* TimelineTrack::rowBlocks(TimelineRow row) const {
    // There is no default case, which lets compilers warn when a row is added to the enum. The
    // picture and caption rows give null because their items are cuts and caption blocks, not lane
    // blocks. The pointers lead into layout_, so they should not be kept across a relayout.
    switch (row) {
        case TimelineRow::shots: return &layout_->shots().blocks();
        case TimelineRow::layers: return &layout_->layers().blocks();
        case TimelineRow::overlays: return &layout_->overlays().blocks();
        case TimelineRow::sounds: return &layout_->sounds().blocks();
        case TimelineRow::music: return &layout_->music().blocks();
        case TimelineRow::picture:
        case TimelineRow::captions: return nullptr;
    }
    return nullptr;
}

const CaptionBlock* TimelineTrack::captionAt(const QPointF& point) const {
    const double scale = this->scale();
    if (!TimelineGeometry::usable(scale)) return nullptr;
    for (const TimelineGeometry::Band& band : bands_)
        if (band.row == TimelineRow::captions && point.y() >= band.top && point.y() < band.bottom)
            return layout_->captions().blockAt(trackX(point), point.y(), band.top, scale);
    return nullptr;
}

void TimelineTrack::shapePointer(const QPointF& point) {
    // edgeAt() wants the distance from the caption's left edge: with the caption at 120 and the
    // pointer at track x 123 that is 3. The frame's top is given as 0 because only its left side
    // is used.
    const CaptionBlock* caption = captionAt(point);
    const bool handle = caption && caption->edgeAt(trackX(point) - caption->frame(scale(), 0).left(), scale()) !=
                                       CaptionBlock::Edge::middle;
    if (handle)
        setCursor(Qt::SplitHCursor);
    else
        unsetCursor();
}

const LaneBlock* TimelineTrack::blockAt(const QPointF& point) const {
    const double scale = this->scale();
    if (!TimelineGeometry::usable(scale)) return nullptr;
    for (const TimelineGeometry::Band& band : bands_) {
        if (point.y() < band.top || point.y() >= band.bottom) continue;
        const std::vector<LaneBlock>* blocks = rowBlocks(band.row);
        // The qualified name is needed, as the member function of the same name hides the free
        // one. The search ends with the band that holds the point, whether or not a block is hit
        // there.
        return blocks ? tarvi::blockAt(*blocks, trackX(point), point.y(), band.top, scale) : nullptr;
    }
    return nullptr;
}

void TimelineTrack::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPointF point = event->position();
    // Kept in widget coordinates. Block and caption drags measure their distance as a difference
    // from it, which equals the track distance as long as the offset stays put during the gesture.
    pressed_ = point;
    if (point.y() < Ruler::height) {
        seeking_ = true;
        seekFromRuler(trackX(point));
        return;
    }
    // The picture row takes presses between and after the cuts too; pressPicture() deals with a
    // press that starts no gesture. Later tests are reached only for points outside this row.
    if (geometry_.rowAt(point.y()) == TimelineRow::picture) {
        pressPicture(trackX(point));
        return;
    }
    if (const LaneBlock* block = blockAt(point)) {
        // The drag is told where in the block it was grabbed: a block starting at 200 and pressed
        // at track x 215 gives 15.
        const double left = block->frame(scale(), 0).left();
        blockDrag_.emplace(editor_, *block, trackX(point) - left, scale());
        return;
    }
    if (const CaptionBlock* caption = captionAt(point)) {
        const double left = caption->frame(scale(), 0).left();
        captionDrag_.emplace(editor_, layout_->captions(), *caption, trackX(point) - left, scale());
    } else {
        box_.pressed({trackX(point), point.y()});
    }
}

void TimelineTrack::mouseMoveEvent(QMouseEvent* event) {
    const QPointF point = event->position();
    if (seeking_) seekFromRuler(trackX(point));
    if (blockDrag_) blockDrag_->moved(point.x() - pressed_.x());
    if (picturePress_) movePicture(trackX(point));
    if (captionDrag_) captionDrag_->moved(point.x() - pressed_.x());
    // The box is given the current bands and scale with each movement, and a repaint follows only
    // when it reports a change.
    if (box_.pressing() && box_.moved(editor_, {trackX(point), point.y()}, bands_, scale())) update();
    // A drag is no hover: the blade and the skim stay where the press found them.
    if (event->buttons() == Qt::NoButton) {
        hoverAt(point);
        shapePointer(point);
    }
}

void TimelineTrack::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    seeking_ = false;
    if (box_.released(editor_)) update();
    if (picturePress_) releasePicture(trackX(event->position()));
    if (blockDrag_) {
        // Taken out first: the release may change the project, which makes the blocks anew.
        LaneBlockDrag drag = std::move(*blockDrag_);
        blockDrag_.reset();
        // The distance comes from the release event itself, so the last stretch counts even if no
        // movement event reported it.
        drag.released(event->position().x() - pressed_.x());
    }
    if (captionDrag_) {
        CaptionBlockDrag drag = std::move(*captionDrag_);
        captionDrag_.reset();
        drag.released(event->position().x() - pressed_.x());
    }
    // A drag is over: the blade and the skimmer come to the pointer, which may rest where it was
    // let go, rather than stay where the press found them.
    if (event->buttons() == Qt::NoButton && event->position() != pressed_) hoverAt(event->position());
}

void TimelineTrack::pressPicture(double x) {
    // Remembered even if no gesture begins, since movePicture() tries again from this x and
    // releasePicture() seeks to it.
    picturePress_ = x;
    gesture_ = TrackGesture::begin(editor_, x, scale());
    if (!gesture_) return;
    // The scale is worked out from the video's length. A gesture that alters the length could
    // otherwise change the scale under the pointer while it runs.
    if (gesture_->freezesScale()) setFrozen(gesture_->scale());
    // A move's marker shows from the press on, at the pressed cut's own start.
    update();
}

void TimelineTrack::movePicture(double x) {
    // A press that found no cut is tried again at the next movement.
    if (!gesture_) pressPicture(*picturePress_);
    if (!gesture_) return;
    // The distance is counted from the press, not from the previous movement: pressed at 100 and
    // now at 130 gives 30, then 25 at 125. Lost or merged movement events therefore add no error.
    gesture_->moved(editor_, x - *picturePress_, x);
    // Only a moving cut is painted out of the gesture's own state, in paintPicture(); the other
    // gestures need no repaint from here.
    if (gesture_->moving()) update();
}

void TimelineTrack::releasePicture(double x) {
    // Taken out first: the release changes the project, which lays the rows out anew.
    const double press = *picturePress_;
    std::optional<TrackGesture> gesture = std::move(gesture_);
    picturePress_.reset();
    gesture_.reset();
    if (gesture) {
        // A move is brought up to the release point first, so that it ends where the button was
        // let go.
        if (gesture->moving()) gesture->moved(editor_, x - press, x);
        gesture->released(editor_, press);
    } else {
        // Without a gesture the press was a plain click, which seeks to the pressed place.
        TrackGesture::seek(editor_, press, scale());
    }
    // Lifted only after the release has been carried out, so that the gesture ends at the scale it
    // was dragged with. If a scale was held, the rows are then measured again.
    setFrozen(std::nullopt);
    update();
}

std::unique_ptr<QMenu> TimelineTrack::menuAt(const QPointF& point) {
    const double scale = this->scale();
    if (!TimelineGeometry::usable(scale) || !geometry_.rowAt(point.y())) return nullptr;
    // The track is the menu's Qt parent, yet the returned pointer owns it: a QObject that is
    // deleted first takes itself off its parent's list, so it is not deleted twice. The early
    // returns below free it as well.
    auto menu = std::make_unique<QMenu>(this);
    if (*geometry_.rowAt(point.y()) == TimelineRow::picture) {
        const auto cut = layout_->cutAt(trackX(point), scale);
        if (!cut) return nullptr;
        layout_->cuts()[*cut].fillMenu(*menu, editor_);
        return menu;
    }
    if (const LaneBlock* block = blockAt(point)) {
        block->fillMenu(*menu, editor_);
        return menu;
    }
    if (const CaptionBlock* caption = captionAt(point)) {
        CaptionRow::fillMenu(*menu, editor_, *caption);
        return menu;
    }
    return nullptr;
}

QString TimelineTrack::toolTipAt(const QPointF& point) const {
    const double scale = this->scale();
    if (const CaptionBlock* caption = captionAt(point)) return QString::fromStdString(caption->cue.text);
    // Outside the rows rowAt() is empty, which compares unequal to the picture row, so such points
    // get no tooltip either.
    if (!TimelineGeometry::usable(scale) || geometry_.rowAt(point.y()) != TimelineRow::picture) return {};
    const auto cut = layout_->cutAt(trackX(point), scale);
    return cut ? layout_->cuts()[*cut].help() : QString();
}

std::optional<QRectF> TimelineTrack::pickedFrame() const {
    const double scale = this->scale();
    if (!TimelineGeometry::usable(scale)) return std::nullopt;
    // When several items are picked, the first one in the order of the bands, and within a band in
    // the order of its items, stands for them. It may lie out of sight; inputMethodQuery() cuts it
    // to the visible part.
    for (const TimelineGeometry::Band& band : bands_) {
        const double height = band.bottom - band.top;
        if (band.row == TimelineRow::picture) {
            const std::vector<CutView>& cuts = layout_->cuts();
            for (std::size_t i = 0; i < cuts.size(); ++i) {
                if (!editor_.isPicked(Pick::cut(cuts[i].cut().id))) continue;
                const auto [left, right] = layout_->span(i, scale);
                return QRectF(left, band.top, right - left, height);
            }
        } else if (band.row == TimelineRow::captions) {
            for (const CaptionBlock& block : layout_->captions().blocks())
                if (editor_.isPicked(block.pick())) return block.frame(scale, band.top);
        } else if (const std::vector<LaneBlock>* blocks = rowBlocks(band.row)) {
            for (const LaneBlock& block : *blocks)
                if (editor_.isPicked(block.pick)) return block.frame(scale, band.top);
        }
    }
    return std::nullopt;
}

QVariant TimelineTrack::inputMethodQuery(Qt::InputMethodQuery query) const {
    // Qt opens a context menu asked for by key at the middle of this rectangle, where menuAt()
    // then finds the picked item. With offset 1000 and a widget 800 wide, an item from 900 to 1100
    // shows from 0 to 100, so the menu opens around x = 50.
    if (query != Qt::ImCursorRectangle) return QWidget::inputMethodQuery(query);
    const std::optional<QRectF> frame = pickedFrame();
    if (!frame) return QRect();
    // The part of the item in sight, in the widget's coordinates.
    const QRectF shown = frame->translated(-offset_, 0).intersected(QRectF(rect()));
    return shown.isEmpty() ? QRect() : shown.toAlignedRect();
}

void TimelineTrack::contextMenuEvent(QContextMenuEvent* event) {
    // exec() returns once the menu is closed, so the pointer keeps the menu alive for as long as
    // it is open and frees it afterwards.
    if (const std::unique_ptr<QMenu> menu = menuAt(event->pos())) menu->exec(event->globalPos());
}

bool TimelineTrack::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        // The request counts as handled even where there is no text, so Qt does not pass it on to
        // the parent widget for a tooltip of its own.
        return true;
    }
    return QWidget::event(event);
}

void TimelineTrack::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRectF dirty = event->rect();
    painter.fillRect(dirty, Theme::window());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // From here on the painter works in track x. The fill above had to come first, because the
    // dirty area is in widget coordinates.
    painter.translate(-offset_, 0);
    const double from = offset_ + dirty.left();
    // One more than the dirty area's edge, as a margin: with offset 1000 and a dirty area from 200
    // to 260, painting runs from 1200 to 1261.
    const double to = offset_ + dirty.right() + 1;
    const double scale = this->scale();
    const double content = contentWidth();
    // Painted before the scale is tested, so the ruler gets its turn even when the rows cannot be
    // laid out.
    ruler_.paint(painter, layout_->length(), scale, content, from, to);
    if (!TimelineGeometry::usable(scale)) return;
    for (const TimelineGeometry::Band& band : bands_) {
        if (band.row == TimelineRow::picture)
            paintPicture(painter, band.top, scale, from, to);
        else if (band.row == TimelineRow::shots)
            layout_->shots().paint(painter, band.top, scale, from, to, editor_);
        else if (band.row == TimelineRow::captions)
            layout_->captions().paint(painter, band.top, scale, from, to, editor_);
        else if (const std::vector<LaneBlock>* blocks = rowBlocks(band.row))
            paintBlocks(painter, *blocks, band.top, scale, from, to, editor_);
    }
    // Drawn after the rows, and so over them: first the box, then the playhead, then the drop and
    // skimmer lines.
    if (const auto& box = box_.box()) BoxSelection::paint(painter, *box);
    if (std::isfinite(playheadX_)) Playhead::paint(painter, playheadX_, height());
    paintLines(painter, scale);
}

void TimelineTrack::paintPicture(QPainter& painter, double top, double scale, double from, double to) {
    const double height = geometry_.pictureHeight();
    const TrackGesture::Move* move = gesture_ ? gesture_->moving() : nullptr;
    // `from` and `to` bound what is drawn in the track's own x, as the shifted frame is.
    const auto paintCut = [&](std::size_t i, double shift) {
        const auto [left, right] = layout_->span(i, scale);
        layout_->cuts()[i].paint(painter, QRectF(left + shift, top, right - left, height), from, to, scale,
                                 geometry_.look, editor_, stills_);
    };
    // An index range with `last` left out. It covers the cuts at their resting places, which is
    // why a dragged one is passed over in the loop and drawn separately below.
    const auto [first, last] = layout_->cutsBetween(from, to, scale);
    for (std::size_t i = first; i < last; ++i)
        if (!move || layout_->cuts()[i].cut().id != move->cut) paintCut(i, 0);
    if (drop_->at()) paintInsertion(painter, top, scale, *drop_->at());
    if (hover_.showsBlade(editor_)) paintBlade(painter, top);
    if (!move) return;
    // The moving cut is drawn over the others, wherever it has been dragged.
    const auto& cuts = layout_->cuts();
    // Searched for among all cuts, not just those in range: a cut dragged into view may have its
    // own place far outside it. If the cut is no longer in the layout, only the marker is drawn.
    const auto moved = std::ranges::find_if(cuts, [&](const CutView& view) { return view.cut().id == move->cut; });
    if (moved != cuts.end()) paintCut(static_cast<std::size_t>(moved - cuts.begin()), move->by);
    paintInsertion(painter, top, scale, move->place);
}

void TimelineTrack::paintInsertion(QPainter& painter, double top, double scale, std::size_t place) {
    const auto& cuts = layout_->cuts();
    // Dividing by the scale relies on paintEvent() having turned back on an unusable one. An index
    // equal to the number of cuts gives the end of the video.
    const double time = place < cuts.size() ? layout_->span(place, scale).first / scale : layout_->length();
    constexpr double markerWidth = 3;
    // Centred on the boundary: for a cut starting at x = 240 the marker covers 238.5 to 241.5.
    const QRectF marker(scale * time - markerWidth / 2, top, markerWidth, geometry_.pictureHeight());
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::accent());
    painter.drawRoundedRect(marker, markerWidth / 2, markerWidth / 2);
    painter.restore();
}

void TimelineTrack::paintBlade(QPainter& painter, double top) {
    static const QPen dashed = [] {
        QPen pen(Theme::text(), 1.5);
        // Qt measures dashes in pen widths, so dividing by 1.5 gives dashes 4 long with gaps of 3.
        // The flat cap set below keeps the line ends from eating into the gaps.
        pen.setDashPattern({4 / 1.5, 3 / 1.5});
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    }();
    painter.save();
    painter.setPen(dashed);
    // Requires a blade position; paintPicture() calls this only after showsBlade() has said yes.
    const double x = *hover_.bladeX();
    painter.drawLine(QPointF(x, top), QPointF(x, top + geometry_.pictureHeight()));
    painter.restore();
}

void TimelineTrack::paintLines(QPainter& painter, double scale) {
    const double bottom = height();
    if (const auto& moment = drop_->moment()) {
        constexpr double momentWidth = 2;
        // The drop's moment is a time and has to be scaled, with the line centred on it. The
        // skimmer below takes the blade's x, which is a track position already, and starts at it.
        painter.fillRect(QRectF(scale * *moment - momentWidth / 2, 0, momentWidth, bottom), Theme::accent());
    }
    if (hover_.showsSkimmer(editor_, gestureUnderWay())) {
        constexpr double skimmerWidth = 1;
        painter.fillRect(QRectF(*hover_.bladeX(), 0, skimmerWidth, bottom), Theme::skimmer());
    }
}

void TimelineTrack::hoverAt(QPointF point) {
    const std::optional<double> before = hover_.bladeX();
    hover_.moved(editor_, trackX(point), scale(), layout_->length(), gestureUnderWay());
    // Movements that leave the line where it was cost no repaint. Otherwise only the strip it left
    // and the strip it entered are painted again, not the whole track.
    if (hover_.bladeX() == before) return;
    updateLine(before);
    updateLine(hover_.bladeX());
    placeLens();
}

void TimelineTrack::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Read before left() changes the hover state, so that the strip where the line stood can still
    // be erased.
    const std::optional<double> before = hover_.bladeX();
    hover_.left(editor_);
    updateLine(before);
    placeLens();
}

void TimelineTrack::updateLine(std::optional<double> x) {
    // Wide enough for the dashed blade line and the skimmer, antialiased.
    constexpr double reach = 2;
    // Turns track x into widget x: a line at 500 with offset 300 repaints 198 to 202. Nothing is
    // repainted for an empty or non-finite x, so callers need not check.
    if (x && std::isfinite(*x)) update(QRectF(*x - offset_ - reach, 0, 2 * reach, height()).toAlignedRect());
}

void TimelineTrack::placeLens() {
    const Video* video = editor_.video();
    const double scale = this->scale();
    const std::optional<double> time =
        hover_.showsLens(editor_) ? TimelineGeometry::time(*hover_.bladeX(), scale) : std::nullopt;
    std::optional<VideoTime::Location> place;
    if (video && time) place = VideoTime::locate(*time, video->cuts);
    const auto picture = std::ranges::find(bands_, TimelineRow::picture, &TimelineGeometry::Band::row);
    // The lens needs a place in a cut and a picture row to hang under. If either is lacking,
    // whether for want of a video, a blade time or the row, it is removed.
    if (!place || picture == bands_.end()) {
        lens_.reset();
        return;
    }
    const Uuid& source = video->cuts[place->cut].source;
    const double at = place->at;
    // An existing lens is given its new place rather than made anew with each movement. A new one
    // needs show(), since a child added to a widget already on screen starts hidden.
    if (lens_) {
        lens_->setPlace(source, at);
    } else {
        lens_ = std::make_unique<BladeLens>(editor_, source, at, this);
        lens_->show();
    }
    // The lens is a child widget, so it is positioned in whole widget coordinates; the offset and
    // width are passed to turn the blade's track x into a left edge.
    lens_->move(static_cast<int>(std::lround(BladeLens::left(*hover_.bladeX(), offset_, width()))),
                static_cast<int>(std::lround(picture->bottom + BladeLens::below)));
}

// Entering is answered by the same test as moving, so the drop's state is up to date from the
// first event on.
void TimelineTrack::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TimelineTrack::dragMoveEvent(QDragMoveEvent* event) {
    // updated() runs only for data the drop can carry. It is given the point in track x but the
    // widget's own y, as the two share their top.
    if (!TimelineDrop::carries(*event->mimeData()) ||
        !drop_->updated({trackX(event->position()), event->position().y()}, scale()))
        return event->ignore();
    // Set to copy whatever the source proposed, so that a source offering a move is not led to
    // remove its original.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TimelineTrack::dragLeaveEvent(QDragLeaveEvent* event) {
    QWidget::dragLeaveEvent(event);
    drop_->exited();
}

void TimelineTrack::dropEvent(QDropEvent* event) {
    // Works from the drop event's own position, not from the last movement. A drop that is not
    // carried out is ignored, which tells the source it was not taken.
    if (!drop_->perform({trackX(event->position()), event->position().y()}, scale(), *event->mimeData()))
        return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

}  // namespace tarvi
