/*
 * Shows one of three things in the picture area: the panel of picked clips, the loaded source's
 * picture with its framing boxes, or a message. Changes in the editor and its source player lead
 * to refresh, which works the whole state out anew instead of tracking what changed. A newly
 * loaded source also has its picture size read on a worker; the result reaches the framing boxes
 * and the preview scale through place. The layers share the area's rectangle, so showing and
 * hiding them is all it takes to switch.
 */
#include "app/Window/Viewer/SourceViewer.h"

#include <QCoro/QCoroFuture>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>

#include "app/Editor/Editor.h"
#include "app/Editor/Workers.h"
#include "app/Window/Controls/PaneHeader.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"
#include "app/Window/Viewer/ClipBar.h"
#include "app/Window/Viewer/FocusLine.h"
#include "app/Window/Viewer/FramingBoxes.h"
#include "app/Window/Viewer/FramingButton.h"
#include "app/Window/Viewer/MarkLayer.h"
#include "app/Window/Viewer/PickedClips.h"
#include "app/Window/Viewer/PictureArea.h"
#include "app/Window/Viewer/PlayerLayerView.h"
#include "app/Window/Viewer/TransportBar.h"
#include "app/Window/Controls/ShapedText.h"
#include "platform/media/Asset.h"

namespace tarvi {

namespace {

constexpr double messageOpacity = 0.6;
constexpr double missingSymbolSide = 16;
constexpr double missingSymbolGap = 6;

QString fileName(const Source& source) { return QString::fromStdString(Path(source.path).filename().string()); }

// Puts the panel of picked clips in the room that scrolls it up and down when the picture area is
// shorter than its rows even at their tightest: the rows keep their height rather than squeezing
// into one another. The room is see-through, so the panel stands on the area's black.
void holdScrolling(QScrollArea& room, PickedClips* panel) {
    room.setFrameShape(QFrame::NoFrame);
    room.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to the picture area, as while the picture shows.
    room.setFocusPolicy(Qt::NoFocus);
    // The panel fills the room while it fits, but is not made smaller than its minimumSizeHint;
    // below that height the room scrolls.
    room.setWidgetResizable(true);
    room.setWidget(panel);
    room.viewport()->setAutoFillBackground(false);
    // The room paints what it holds on the window's colour unless told otherwise.
    panel->setAutoFillBackground(false);
}

}  // namespace

// Members are built in their declared order, whatever the order here: framingButton_ has to come
// before header_, area_ before its layers, and clipBar_ before transport_. Sibling widgets made
// later lie on top, which puts the boxes over the picture.
SourceViewer::SourceViewer(Editor& editor, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      framingButton_(new FramingButton(editor)),
      header_(new PaneHeader(QStringLiteral("Source"), std::nullopt, std::nullopt, framingButton_)),
      area_(new PictureArea(
          [this] {
              // One click can report twice, by focus and by press; the test keeps the second from
              // setting the same focus again.
              if (editor_.focus() != Viewer::source) editor_.setFocus(Viewer::source);
          },
          [this] { place(); }, this)),
      player_(new PlayerLayerView(&editor.source(), area_)),
      boxes_(new FramingBoxes(editor, Uuid(), QSizeF(16, 9), area_)),
      pickedRoom_(new QScrollArea(area_)),
      picked_(new PickedClips(editor, {}, pickedRoom_)),
      messageLayer_(new MarkLayer([this](QPainter& painter) { drawMessage(painter); }, area_)),
      focus_(new FocusLine(area_)),
      clipBar_(new ClipBar(editor)),
      transport_(new TransportBar(
          editor.source(), [](const Playback& player) { return player.time() - player.span().lower; }, clipBar_)) {
    setObjectName(QStringLiteral("SourceViewer"));
    area_->watch(boxes_);
    holdScrolling(*pickedRoom_, picked_);
    area_->stack(*this, header_, transport_);

    // The loop needs signals of one and the same type; one with other parameters has to be
    // connected on its own.
    for (const auto signal : {&Editor::pickedClipsChanged, &Editor::heldChanged, &Editor::projectChanged,
                              &Editor::missingChanged, &Editor::switchesChanged, &Editor::focusChanged})
        connect(&editor_, signal, this, &SourceViewer::refresh);
    connect(&editor_.source(), &Playback::sourceChanged, this, &SourceViewer::refresh);
    // Kept apart from refresh because it opens the file, which is called for by a new source and
    // not by each change of focus or switches.
    connect(&editor_.source(), &Playback::sourceChanged, this, &SourceViewer::readPictureSize);
    refresh();
    readPictureSize();
}

SourceViewer::~SourceViewer() = default;

// Gives the clips in picking order, or none for fewer than two ids, as a single pick is shown as
// the held clip. Ids the editor no longer knows are left out, so callers test the result for
// emptiness rather than the ids.
std::vector<Clip> SourceViewer::picked() const {
    std::vector<Clip> clips;
    const auto& ids = editor_.pickedClips();
    if (ids.size() < 2) return clips;
    for (const Uuid& id : ids)
        if (const Clip* clip = editor_.clip(id)) clips.push_back(*clip);
    return clips;
}

// The first that applies wins: the picked clips' count, the held clip's title, the held source's
// file name, then the plain word. A held source that the project does not have falls through to
// the last.
QString SourceViewer::title() const {
    const std::vector<Clip> clips = picked();
    if (!clips.empty()) return QString::number(clips.size()) + QStringLiteral(" Clips");
    if (const Clip* clip = editor_.held()) return ShapedText::prefix(editor_.title(*clip));
    if (const auto& held = editor_.heldSource())
        if (const Source* source = editor_.project().source(*held)) return fileName(*source);
    return QStringLiteral("Source");
}

std::optional<QString> SourceViewer::subtitle() const {
    const std::vector<Clip> clips = picked();
    if (!clips.empty()) {
        double total = 0;
        // Clips of 4.5 s and 8 s give "12.5 s". A source held without a clip gets no subtitle.
        for (const Clip& clip : clips) total += clip.end - clip.start;
        return PickedClips::lengthText(total);
    }
    if (const Clip* clip = editor_.held()) return PickedClips::lengthText(clip->end - clip->start);
    return std::nullopt;
}

std::optional<QString> SourceViewer::message() const { return message_; }
// Asks whether the panel would show if the area did, so the answer holds even before the window is
// on screen.
PickedClips* SourceViewer::pickedClips() const { return picked_->isVisibleTo(area_) ? picked_ : nullptr; }
FramingBoxes* SourceViewer::framingBoxes() const { return boxes_->isVisibleTo(area_) ? boxes_ : nullptr; }
QWidget& SourceViewer::pictureArea() const { return *area_; }

// Runs on a new area size and on a new picture size, since both decide the scale.
void SourceViewer::place() {
    for (QWidget* layer : std::initializer_list<QWidget*>{player_, boxes_, pickedRoom_, messageLayer_})
        layer->setGeometry(area_->rect());
    const QRectF shown = PlayerLayerView::fitted(picture_, QRectF(area_->rect()));
    // The shown width is turned into device pixels first: a 1920 wide video shown 640 wide at a
    // ratio of 2 needs 1280, two thirds, which rounds up to 0.75. With no usable width the player
    // keeps its scale.
    if (const auto scale = PlayerLayerView::previewScale(shown.width() * devicePixelRatioF(), picture_.width()))
        editor_.source().setPreviewScale(*scale);
}

void SourceViewer::drawMessage(QPainter& painter) const {
    if (!message_) return;
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour(255, 255, 255, static_cast<int>(255 * messageOpacity));
    painter.setFont(Theme::font());
    const QRectF area(messageLayer_->rect());
    const int textWidth = painter.fontMetrics().horizontalAdvance(*message_);
    const double symbolWidth = missing_ ? missingSymbolSide + missingSymbolGap : 0;
    // Symbol, gap and text are centred as one block: in 400 pixels with a text of 162, the block
    // of 184 starts at 108 and the text at 130.
    const double left = (area.width() - textWidth - symbolWidth) / 2;
    if (missing_)
        SymbolIcons::paint(painter, QRectF(left, 0, missingSymbolSide, area.height()), missingSymbolSide,
                           u"questionmark.folder", colour);
    painter.setPen(colour);
    // The spare pixel keeps a rounded text width from cutting the last letter.
    painter.drawText(QRectF(left + symbolWidth, 0, textWidth + 1, area.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     *message_);
}

void SourceViewer::refresh() {
    header_->setTitle(title());
    header_->setSubtitle(subtitle());

    const std::vector<Clip> clips = picked();
    const auto& loaded = editor_.source().source();
    const bool showPicked = !clips.empty();
    // Picked clips take precedence over a loaded picture, so the two are not shown together, and
    // the message is left for when neither is.
    const bool showPicture = !showPicked && loaded.has_value();
    pickedRoom_->setVisible(showPicked);
    if (showPicked) picked_->setClips(clips);
    player_->setVisible(showPicture);
    boxes_->setVisible(showPicture && editor_.framing());
    // Passed on even while the boxes are hidden, so that they already belong to the right source
    // when they appear.
    if (loaded) boxes_->setSource(*loaded);

    std::optional<QString> message;
    bool missing = false;
    if (!showPicked && !showPicture) {
        const Clip* clip = editor_.held();
        // The held clip's source comes before the held source. One that the project knows but the
        // player has not loaded is reported as missing; otherwise the hint to pick a clip stands.
        const std::optional<Uuid> wanted = clip ? std::optional(clip->source) : editor_.heldSource();
        const Source* source = wanted ? editor_.project().source(*wanted) : nullptr;
        missing = source != nullptr;
        message = source ? fileName(*source) + QStringLiteral(" is missing") : QStringLiteral("Pick a clip in the browser");
    }
    // Many signals arrive here without touching the message, so the layer is repainted only on a
    // difference. In the other states the message is empty and drawMessage paints nothing.
    if (message != message_ || missing != missing_) {
        message_ = message;
        missing_ = missing;
        messageLayer_->update();
    }
    focus_->setVisible(editor_.focus() == Viewer::source);
    // Goes by the loaded source alone, so the transport stays enabled while the panel of picked
    // clips covers the picture.
    transport_->setEnabled(loaded.has_value());
}

// Until the new size arrives the former one stays in use, as it does when nothing is loaded.
void SourceViewer::readPictureSize() {
    const auto& loaded = editor_.source().source();
    const Source* source = loaded ? editor_.project().source(*loaded) : nullptr;
    // A newer load supersedes one still reading, whatever it finds.
    ++sizeRun_;
    if (source) readSize(sizeRun_, source->path);
}

// The path is taken by value because the project's source may change or go while the worker reads.
// The worker holds just that copy and leaves the widget alone.
QCoro::Task<> SourceViewer::readSize(std::uint64_t run, std::string path) {
    QPointer<SourceViewer> self(this);
    QFuture<std::optional<PixelSize>> reading = Workers::run([path]() -> std::optional<PixelSize> {
        try {
            const Asset asset = Asset::load(path);
            if (asset.video) return asset.video->displaySize();
        } catch (const std::exception&) {
            // An unreadable file keeps the size shown before.
        }
        return std::nullopt;
    });
    const std::optional<PixelSize> size = co_await reading;
    // The pointer is tested first, as sizeRun_ may be read only while the viewer lives. A
    // superseded run, a file without video and an empty size all leave the picture as it was.
    if (self && run == sizeRun_ && size && size->width > 0 && size->height > 0) {
        picture_ = QSizeF(size->width, size->height);
        boxes_->setPicture(picture_);
        // The area has not been resized, so nothing else would bring the preview scale in line
        // with the new width. The signal comes last, when boxes and scale are already set.
        place();
        emit pictureSizeRead();
    }
}

}  // namespace tarvi
