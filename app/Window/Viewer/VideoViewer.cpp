/*
 * Shows the open video's player fitted into the pane, with painted layers for messages and a
 * second player for the source frame at an edge. Most editor signals lead to refresh(), which sets
 * the texts and visibility, then has place() size the picture and its layers. Edge changes also
 * reach followEdge() and showEdge(), which load the second player; when the source changes, its
 * view stays empty until a frame of the new one arrives. Time reports cause a refresh only when
 * the missing file under the playhead changes.
 */
#include "app/Window/Viewer/VideoViewer.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "app/Editor/Editor.h"
#include "app/Editor/Keys.h"
#include "app/Window/Controls/AspectLabel.h"
#include "app/Window/Controls/PaneHeader.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"
#include "app/Window/Viewer/FocusLine.h"
#include "app/Window/Viewer/MarkLayer.h"
#include "app/Window/Viewer/PictureArea.h"
#include "app/Window/Viewer/PlayerLayerView.h"
#include "app/Window/Viewer/TransportBar.h"
#include "app/Window/Viewer/VideoStrip.h"
#include "app/Window/Controls/ShapedText.h"
#include "core/Render/Plan.h"
#include "core/Render/VideoTime.h"

namespace tarvi {

namespace {

constexpr double viewerMessageOpacity = 0.6;
constexpr double capsulePadding = 8;
constexpr double standardPadding = 16;
constexpr double viewerSymbolSide = 14;
constexpr double viewerSymbolGap = 5;

// The opacity becomes an alpha out of 255: 0.6 gives 153.
QColor messageColour() { return QColor(255, 255, 255, static_cast<int>(255 * viewerMessageOpacity)); }

// A text in the message colour, centred in the area with the standard padding around it.
void drawMessage(QPainter& painter, const QRectF& area, const QString& text) {
    painter.setFont(Theme::font());
    painter.setPen(messageColour());
    painter.drawText(area.adjusted(standardPadding, standardPadding, -standardPadding, -standardPadding),
                     Qt::AlignCenter | Qt::TextWordWrap, text);
}

}  // namespace

// Children made later lie above earlier ones in Qt, so creation order is the stacking: program
// picture, labels, edge frame, problem text, focus line. The strip must exist before the
// transport, which takes it as its own child.
VideoViewer::VideoViewer(Editor& editor, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      edge_(editor.makePlayback("Video Viewer Edge")),
      header_(new PaneHeader(QStringLiteral("Video"))),
      area_(new PictureArea(
          [this] {
              if (editor_.focus() != Viewer::video) editor_.setFocus(Viewer::video);
          },
          [this] { place(); }, this)),
      program_(new PlayerLayerView(&editor.playback(), area_)),
      labels_(new MarkLayer([this](QPainter& painter) { drawLabels(painter); }, area_)),
      edgeView_(new PlayerLayerView(nullptr, area_)),
      problem_(new MarkLayer([this](QPainter& painter) { drawProblem(painter); }, area_)),
      focus_(new FocusLine(area_)),
      strip_(new VideoStrip(editor)),
      transport_(new TransportBar(editor.playback(), [](const Playback& player) { return player.time(); }, strip_)) {
    setObjectName(QStringLiteral("VideoViewer"));
    edgeView_->setBackdrop(Qt::black);
    area_->stack(*this, header_, transport_);

    for (const auto signal : {&Editor::projectChanged, &Editor::openVideoChanged, &Editor::missingChanged,
                              &Editor::focusChanged, &Editor::problemChanged, &Editor::edgeChanged})
        connect(&editor_, signal, this, &VideoViewer::refresh);
    // Connected after refresh(), and Qt calls slots in the order of connection, so the edge view's
    // visibility is already set when the edge player is loaded.
    connect(&editor_, &Editor::edgeChanged, this, &VideoViewer::followEdge);
    // The missing label follows the playhead from cut to cut.
    connect(&editor_.playback(), &Playback::timeChanged, labels_, [this] {
        // Time reports are frequent during playback, so the header, layout and layers are redone
        // only when the name differs from the one last stored by refresh().
        if (missingHere() != shownMissing_) refresh();
    });
    connect(&editor_.source(), &Playback::sourceChanged, this, &VideoViewer::refresh);
    connect(&Keys::shared(), &Keys::bindingsChanged, this, &VideoViewer::refresh);
    // The counterpart of showEdge(), which takes the player off the view when the source changes;
    // this puts it back. The checks leave the view empty if the edge has gone, has moved to other
    // footage or its file is missing.
    connect(edge_.get(), &Playback::frameChanged, this, [this] {
        // A frame of the wanted source is in: show it from now on.
        if (shownEdge_ && !edgeView_->playback() && edge_->source() && editor_.edge() &&
            edge_->source() == editor_.edge()->source && !editor_.missing().contains(editor_.edge()->source))
            edgeView_->setPlayback(edge_.get());
    });
    refresh();
}

VideoViewer::~VideoViewer() = default;

QWidget& VideoViewer::pictureArea() const { return *area_; }

QString VideoViewer::title() const {
    const Video* open = editor_.video();
    return open ? ShapedText::prefix(open->title) : QStringLiteral("Video");
}

std::optional<QString> VideoViewer::subtitle() const {
    const Video* open = editor_.video();
    if (!open) return std::nullopt;
    return aspectLabel(open->aspect);
}

// Finds the cut under the playhead and names its file only if the source is marked missing. No
// open video, a time on no cut, or a source the project no longer holds all give nothing.
std::optional<QString> VideoViewer::missingHere() const {
    const Video* open = editor_.video();
    if (!open) return std::nullopt;
    const auto found = VideoTime::locate(editor_.playback().time(), open->cuts);
    if (!found) return std::nullopt;
    const Uuid& source = open->cuts[found->cut].source;
    if (!editor_.missing().contains(source)) return std::nullopt;
    const Source* file = editor_.project().source(source);
    if (!file) return std::nullopt;
    return QString::fromStdString(Path(file->path).filename().string());
}

std::optional<QString> VideoViewer::message() const {
    const Video* open = editor_.video();
    if (!open) return QStringLiteral("No video open");
    if (open->cuts.empty())
        return QStringLiteral("Add clips with %1 or drag them to the timeline")
            .arg(Keys::label(Keys::shared().key(Command::addToEnd)));
    return std::nullopt;
}

bool VideoViewer::focusShown() const { return !focus_->isHidden(); }

void VideoViewer::refresh() {
    const Video* open = editor_.video();
    header_->setTitle(title());
    header_->setSubtitle(subtitle());
    program_->setVisible(open != nullptr);
    edgeView_->setVisible(editor_.edge().has_value());
    // The line also needs a source loaded in the source player; without one it stays hidden even
    // when this viewer has the focus.
    focus_->setVisible(editor_.focus() == Viewer::video && editor_.source().source().has_value());
    transport_->setEnabled(open && !open->cuts.empty());
    // Stored on each refresh, so the check on time reports compares against what the label was
    // last asked to draw.
    shownMissing_ = missingHere();
    place();
    labels_->update();
    problem_->update();
}

void VideoViewer::place() {
    const QRectF whole(area_->rect());
    const Video* open = editor_.video();
    if (open) {
        const graphics::Size frame = tarvi::frameSize(open->aspect);
        const QRect shown = PlayerLayerView::fitted(QSizeF(frame.width, frame.height), whole).toRect();
        program_->setGeometry(shown);
        // Compares device pixels with the frame's own width: a picture 540 wide at a pixel ratio
        // of 2 counts as 1080. When no scale comes back, the player keeps the one it has.
        if (const auto scale = PlayerLayerView::previewScale(shown.width() * devicePixelRatioF(), frame.width))
            editor_.playback().setPreviewScale(*scale);
    }
    // The layers cover the whole area, not just the fitted picture, so messages are centred in the
    // pane and have room even with no video open.
    for (QWidget* layer : std::initializer_list<QWidget*>{labels_, edgeView_, problem_}) layer->setGeometry(area_->rect());
}

void VideoViewer::drawLabels(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(labels_->rect());
    if (const auto message = this->message()) drawMessage(painter, area, *message);
    const auto missing = missingHere();
    if (!missing) return;
    const QString text = *missing + QStringLiteral(" is missing");
    painter.setFont(Theme::font());
    const double textWidth = painter.fontMetrics().horizontalAdvance(text);
    // The taller of symbol and text sets the height: a font height of 17 gives 17 + 16 = 33, with
    // corners of 16.5 that make the ends round. A text 100 wide gives a width of 14 + 5 + 100 + 16
    // = 135.
    const double height = std::max<double>(viewerSymbolSide, painter.fontMetrics().height()) + 2 * capsulePadding;
    const double width = viewerSymbolSide + viewerSymbolGap + textWidth + 2 * capsulePadding;
    const QRectF capsule(area.center().x() - width / 2, area.center().y() - height / 2, width, height);
    QPainterPath shape;
    shape.addRoundedRect(capsule, height / 2, height / 2);
    painter.fillPath(shape, QColor(40, 40, 44, 210));
    const QRectF symbol(capsule.left() + capsulePadding, capsule.top(), viewerSymbolSide, capsule.height());
    SymbolIcons::paint(painter, symbol, viewerSymbolSide, u"questionmark.folder", Theme::text());
    painter.setPen(Theme::text());
    painter.drawText(QRectF(symbol.right() + viewerSymbolGap, capsule.top(), textWidth + 1, capsule.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
}

// Kept on a layer of its own above the edge view, so a problem can still be read while an edge
// frame covers the labels.
void VideoViewer::drawProblem(QPainter& painter) const {
    if (const auto& problem = editor_.problem()) drawMessage(painter, QRectF(problem_->rect()), *problem);
}

void VideoViewer::followEdge() {
    // The source counts as well as the time: the same time of other footage is another frame.
    if (editor_.edge() == shownEdge_) return;
    // An absent edge is stored too, so the same edge coming back later counts as a change and is
    // loaded again.
    shownEdge_ = editor_.edge();
    showEdge();
}

// Loads the edge player at the wanted time, or blanks its view when the source is gone or missing.
// The span runs at least 1 past the edge, so the time lies inside it: a source of length 10 with
// its edge at 10 gets a span of 0 to 11.
void VideoViewer::showEdge() {
    const auto& edge = editor_.edge();
    // Nothing to unload here: refresh() hides the view while there is no edge.
    if (!edge) return;
    const Source* source = editor_.project().source(edge->source);
    if (!source || editor_.missing().contains(edge->source)) {
        // Black rather than a frame of some other footage.
        edgeView_->setPlayback(nullptr);
        return;
    }
    if (edge_->source() != source->id) {
        // The last frame shown is of another source until the new one's first arrives.
        edgeView_->setPlayback(nullptr);
    }
    // The same source again only moves the span and seeks exactly; another is opened.
    edge_->load(*source, TimeRange{0, std::max(source->length, edge->time + 1)}, edge->time);
}

}  // namespace tarvi
