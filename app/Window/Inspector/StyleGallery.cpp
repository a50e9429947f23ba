/*
 * Paints a grid of caption styles without child widgets and turns clicks and keys into picks. The
 * same cell geometry serves painting, hit testing, key steps and the height asked of the layout,
 * so these agree as long as they all go through cellSize and columns. The constructor starts draw,
 * which copies what it needs from the editor, has a worker render one picture per style and stores
 * the results with the id and name they were drawn for. Painting matches pictures to the current
 * choices by those, so setChoices can replace the list at any time, even while a drawing runs.
 */
#include "app/Window/Inspector/StyleGallery.h"

#include <QCoro/QCoroFuture>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cmath>

#include "app/Editor/Editor.h"
#include "app/Editor/Workers.h"
#include "app/Window/Controls/FocusedKeys.h"
#include "app/Window/Inspector/CaptionSwatch.h"
#include "app/Window/Library/PlaybookPreview.h"
#include "app/Window/Theme.h"
#include "core/Render/CaptionCue.h"
#include "core/Render/Plan.h"
#include "core/Render/Stills.h"

namespace tarvi {
namespace {

// Room round the grid, as round a cell the keys bring into view: the ring that shows the gallery
// has the keys lies over the edges of what shows of it, and must cover no cell.
constexpr int kEdge = 6;
constexpr int kColumnSpacing = 8;
constexpr int kRowSpacing = 10;
constexpr int kNameSpacing = 4;
constexpr double kCornerRadius = 6;
// The pictures are kept 360 pixels wide: twice this.
constexpr double kPictureHalfWidth = 180;

// Hidden cues are dropped, so an empty result means that the frames would carry no visible
// caption.
std::vector<CaptionCue> visibleCues(const Video& video, const Project& project) {
    std::vector<CaptionCue> cues = CaptionCue::cues(video, project);
    std::erase_if(cues, [](const CaptionCue& cue) { return cue.hidden; });
    return cues;
}

}  // namespace

StyleGallery::StyleGallery(Editor& editor, const Uuid& video, std::vector<StylePicker::Choice> choices,
                           std::string chosen, std::string sample, Pick pick, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      video_(video),
      pick_(std::move(pick)),
      choices_(std::move(choices)),
      chosen_(std::move(chosen)),
      sample_(std::move(sample)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("StyleGallery"));
    setFocusPolicy(Qt::StrongFocus);
    FocusedKeys::walkable(*this);
    FocusedKeys::leftByEscape(*this);
    // Comes last because the coroutine starts at once and reads choices_ and video_ before its
    // first suspension. The task is not kept: the drawing finishes on its own.
    draw();
}

// Starts no new drawing. A choice that was not among those drawn has no picture and shows black,
// with a swatch over it when the frames carry no captions.
void StyleGallery::setChoices(std::vector<StylePicker::Choice> choices, std::string chosen, std::string sample) {
    const bool grown = choices.size() != choices_.size();
    choices_ = std::move(choices);
    chosen_ = std::move(chosen);
    sample_ = std::move(sample);
    // Keeps the highlight inside the new list: on cell 7 of 8, a cut to 5 choices moves it to 4,
    // and an empty list clears it.
    if (highlighted_ && *highlighted_ >= choices_.size())
        highlighted_ = choices_.empty() ? std::nullopt : std::optional(choices_.size() - 1);
    // True for a shorter list too; either way the number of rows, and so the height, may change.
    if (grown) updateGeometry();
    update();
}

double StyleGallery::frameAspect() const {
    const Video* video = nullptr;
    for (const Video& each : editor_.project().videos)
        if (each.id == video_) video = &each;
    // A video no longer in the project counts as vertical, which keeps the grid's geometry
    // defined.
    const graphics::Size frame = tarvi::frameSize(video ? video->aspect : Video::Aspect::vertical);
    return frame.width / std::max(frame.height, 1.0);
}

int StyleGallery::columns() const { return frameAspect() < 1 ? 3 : 2; }

// The width left after edges and gaps is shared by the columns: 276 with three columns gives (276
// - 12 - 16) / 3, about 82.7. The lower bound of 10 keeps cells from vanishing or turning negative
// in a very narrow gallery.
QSizeF StyleGallery::cellSize(int width) const {
    const int count = columns();
    const double cellWidth =
        std::max((width - 2 * kEdge - kColumnSpacing * (count - 1)) / static_cast<double>(count), 10.0);
    const double nameHeight = QFontMetricsF(Theme::small()).height();
    return {cellWidth, cellWidth / frameAspect() + kNameSpacing + nameHeight};
}

// Cells fill row by row: with three columns, index 4 is column 1 of row 1. The result is rounded
// outward to whole pixels, so it covers the exact cell.
QRect StyleGallery::cell(std::size_t index) const {
    const QSizeF size = cellSize(width());
    const auto column = static_cast<double>(index % static_cast<std::size_t>(columns()));
    const auto row = static_cast<double>(index / static_cast<std::size_t>(columns()));
    return QRectF(kEdge + column * (size.width() + kColumnSpacing), kEdge + row * (size.height() + kRowSpacing),
                  size.width(), size.height())
        .toAlignedRect();
}

QRect StyleGallery::shownArea(std::size_t index) const { return cell(index).adjusted(-kEdge, -kEdge, kEdge, kEdge); }

int StyleGallery::heightForWidth(int width) const {
    // Rounds up, so a part-filled last row counts: 7 choices in three columns give (7 + 2) / 3 = 3
    // rows with two gaps. Without choices only the two edges remain, 12 pixels.
    const auto rows = static_cast<int>((choices_.size() + static_cast<std::size_t>(columns()) - 1) /
                                       static_cast<std::size_t>(columns()));
    const QSizeF size = cellSize(width);
    return static_cast<int>(std::ceil(2 * kEdge + rows * size.height() + std::max(rows - 1, 0) * kRowSpacing));
}

QVariant StyleGallery::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query != Qt::ImCursorRectangle || !highlighted_) return QWidget::inputMethodQuery(query);
    return shownArea(*highlighted_);
}

QSize StyleGallery::sizeHint() const { return {276, heightForWidth(276)}; }

void StyleGallery::resizeEvent(QResizeEvent* event) {
    updateGeometry();
    QWidget::resizeEvent(event);
}

QImage StyleGallery::pictureOf(std::size_t index) const {
    if (index >= choices_.size()) return {};
    const StylePicker::Choice& choice = choices_[index];
    // Searched by identity and not by position, since the choices may have changed order since the
    // drawing. Choices with an empty id are told apart by name.
    const auto drawn = std::ranges::find_if(pictures_, [&choice](const Drawn& each) {
        return each.id == choice.id && (!choice.id.empty() || each.name == choice.name);
    });
    return drawn == pictures_.end() ? QImage() : drawn->picture;
}

void StyleGallery::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(Theme::small());
    const std::string fonts = editor_.captionFonts();
    const double aspect = frameAspect();
    painted_ = 0;
    for (std::size_t index = 0; index < choices_.size(); ++index) {
        const QRect box = cell(index);
        if (!event->rect().intersects(box)) continue;
        ++painted_;
        const StylePicker::Choice& choice = choices_[index];
        const bool marked = choice.id == chosen_;
        const QRectF area(box.left(), box.top(), box.width(), box.width() / aspect);
        QPainterPath rounded;
        rounded.addRoundedRect(area, kCornerRadius, kCornerRadius);
        // The clip rounds the corners of the picture and swatch; restoring lifts it before the
        // border and name are drawn.
        painter.save();
        painter.setClipPath(rounded);
        painter.fillRect(area, Qt::black);
        if (const QImage picture = pictureOf(index); !picture.isNull()) painter.drawImage(area, picture);
        if (!worded_) CaptionSwatch::paint(painter, area, choice.style, sample_, fonts);
        painter.restore();
        const double edge = marked ? 2 : 1;
        painter.setPen(QPen(marked ? Theme::picked() : Theme::line(), edge));
        painter.setBrush(Qt::NoBrush);
        // The border is moved in by half its pen width, so that the whole line lies within the
        // picture's area: a pen of 2 is inset by 1.
        painter.drawRoundedRect(area.adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2), kCornerRadius, kCornerRadius);
        const QRectF name(box.left(), area.bottom() + kNameSpacing, box.width(), box.bottom() - area.bottom());
        // The highlight outlasts the focus but is shown only while the gallery has it.
        const bool lit = hasFocus() && highlighted_ == index;
        if (lit) paintHighlight(painter, area, name);
        painter.setPen(marked || lit ? Theme::text() : Theme::secondary());
        painter.drawText(name, Qt::AlignHCenter | Qt::AlignTop,
                         painter.fontMetrics().elidedText(QString::fromStdString(choice.name), Qt::ElideRight, box.width()));
    }
}

// Needs highlighted_ to be set; paintEvent calls it for that cell only.
void StyleGallery::paintHighlight(QPainter& painter, const QRectF& area, const QRectF& name) const {
    // Inside the cell's own edge, so that the mark of the current style still shows round it; the
    // name on a pill of the ring's colour.
    constexpr double kWidth = 2;
    constexpr double kInset = 3;
    constexpr double kPillPadding = 12;
    constexpr double kPillOpacity = 0.35;
    painter.setPen(QPen(Theme::focus(), kWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(area.adjusted(kInset, kInset, -kInset, -kInset), kCornerRadius - 2, kCornerRadius - 2);
    // The pill is 12 wider than the name, yet never wider than the cell: a name of 50 gets 62, and
    // a long one, which is drawn elided, gets the cell's width.
    const double textWidth =
        std::min(name.width(), painter.fontMetrics().horizontalAdvance(QString::fromStdString(choices_[*highlighted_].name)) + kPillPadding);
    const QRectF pill(name.center().x() - textWidth / 2, name.top() - 1, textWidth, painter.fontMetrics().height() + 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::faded(Theme::focus(), kPillOpacity));
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
}

// The index must lie within choices_. The highlight is set before the callback, so that a
// setChoices made from it can still fit the highlight to the new list. No member is used after the
// callback.
void StyleGallery::pickAt(std::size_t index) {
    highlighted_ = index;
    // The pick rebuilds the choices: the id is taken first.
    const std::string id = choices_[index].id;
    pick_(id);
}

void StyleGallery::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The cell under the release decides; a release in the gaps or edges picks nothing.
    for (std::size_t index = 0; index < choices_.size(); ++index)
        if (cell(index).contains(event->position().toPoint())) {
            pickAt(index);
            return;
        }
}

// A walking key at the end of its way returns the cell it is on and not none, so keyPressEvent
// still accepts it and it does not pass on to the parent.
std::optional<std::size_t> StyleGallery::steppedTo(int key) const {
    if (choices_.empty() || !highlighted_) return std::nullopt;
    const std::size_t from = *highlighted_;
    const std::size_t last = choices_.size() - 1;
    const auto across = static_cast<std::size_t>(columns());
    const double rowHeight = cellSize(width()).height() + kRowSpacing;
    const double seen = visibleRegion().boundingRect().height();
    // A page is the number of whole rows in view, at least one: rows of 170 in a visible height of
    // 400 give 2 rows, so 6 cells with three columns. The upper bound keeps the conversion to an
    // integer in range.
    const std::size_t page = across * static_cast<std::size_t>(std::clamp(std::floor(seen / rowHeight), 1.0, 1e6));
    switch (key) {
    case Qt::Key_Left: return from == 0 ? from : from - 1;
    case Qt::Key_Right: return std::min(from + 1, last);
    case Qt::Key_Up: return from >= across ? from - across : from;
    // Down from above a short last row lands on the last cell: with 7 choices in three columns, 5
    // goes to 6, as index 8 does not exist. From the last row it stays.
    case Qt::Key_Down: return from / across < last / across ? std::min(from + across, last) : from;
    case Qt::Key_Home: return 0;
    case Qt::Key_End: return last;
    case Qt::Key_PageUp: return from >= page ? from - page : 0;
    case Qt::Key_PageDown: return std::min(from + page, last);
    default: return std::nullopt;
    }
}

void StyleGallery::keyPressEvent(QKeyEvent* event) {
    // Keys of the number pad carry a modifier of their own, which is left out here so that its
    // Enter and arrows work as well.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int key = event->key();
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter) && highlighted_) {
        // Holding Return picks once; the repeats are still accepted, so they do not reach the
        // parent.
        if (!event->isAutoRepeat()) pickAt(*highlighted_);
        event->accept();
        return;
    }
    if (plain && key == Qt::Key_Escape) {
        emit left();
        event->accept();
        return;
    }
    // With a modifier held no key walks the grid; it goes to the base class like any unknown key.
    const std::optional<std::size_t> to = plain ? steppedTo(key) : std::nullopt;
    if (!to) {
        QWidget::keyPressEvent(event);
        return;
    }
    highlighted_ = to;
    update();
    emit highlightMoved(shownArea(*to));
    event->accept();
}

void StyleGallery::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The highlight is chosen only when there is none, so a returning focus finds it where it was.
    // When the current style is not among the choices, it starts at the first cell.
    if (!highlighted_ && !choices_.empty()) {
        const auto marked = std::ranges::find(choices_, chosen_, &StylePicker::Choice::id);
        highlighted_ = marked == choices_.end() ? 0 : static_cast<std::size_t>(marked - choices_.begin());
    }
    // Sent on focus as well as on moves, so that the highlighted cell can be brought into view
    // when the keys arrive.
    if (highlighted_) emit highlightMoved(shownArea(*highlighted_));
    update();
}

void StyleGallery::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Repaints without the highlight, which paintEvent ties to the focus.
    update();
}

QCoro::Task<> StyleGallery::draw() {
    const Video* video = nullptr;
    for (const Video& each : editor_.project().videos)
        if (each.id == video_) video = &each;
    // Without the video nothing is drawn and drawing_ stays false.
    if (video) {
        Video copy = *video;
        Look look = copy.look.value_or(Look());
        // Captions are turned on in a copy only, so that the styles have words to show even when
        // the video has its captions off; the project stays as it is.
        look.captions.on = true;
        copy.look = std::move(look);
        const std::vector<CaptionCue> cues = visibleCues(copy, editor_.project());
        worded_ = !cues.empty();
        const double playhead = editor_.playback().time();
        // Without any cue the frame at the playhead itself is taken.
        const double moment = CaptionCue::shown(playhead, cues).value_or(playhead);
        std::vector<CaptionStyle> styles;
        // Built in step with styles, so that picture n belongs to key n even if choices_ is
        // replaced while the worker runs.
        std::vector<Drawn> keys;
        for (const StylePicker::Choice& choice : choices_) {
            styles.push_back(choice.style);
            keys.push_back({choice.id, choice.name, {}});
        }
        drawing_ = true;
        QPointer<StyleGallery> self(this);
        using Pictures = std::optional<std::vector<QImage>>;
        // The worker gets copies of everything and no pointer to the gallery or the editor, as
        // both may change or go while it runs.
        QFuture<Pictures> drawn = Workers::run(
            [copy = std::move(copy), project = editor_.project(), missing = editor_.missing(),
             fonts = editor_.captionFonts(), package = editor_.package(), moment, styles = std::move(styles)]() -> Pictures {
                try {
                    std::vector<QImage> pictures;
                    for (const graphics::Image& frame : Stills::styled(copy, project, missing, fonts, package, moment, styles))
                        pictures.push_back(PlaybookPreview::picture(frame, kPictureHalfWidth));
                    return pictures;
                } catch (const std::exception&) {
                    // The cells keep what they showed; a frame that cannot be read says nothing.
                    return std::nullopt;
                }
            });
        // The gallery may be destroyed during this wait, so its members may be used only after the
        // check of self; keys and pictures live in the coroutine itself.
        const Pictures pictures = co_await drawn;
        // A gallery folded away meanwhile is gone, and with it the drawing's use.
        if (self) {
            drawing_ = false;
            // After a failed drawing drawing_ is cleared but pictures_ is left alone.
            if (pictures) {
                // Stops at the shorter list; a style that got no picture keeps a null one and its
                // cell stays black.
                for (std::size_t index = 0; index < keys.size() && index < pictures->size(); ++index)
                    keys[index].picture = (*pictures)[index];
                pictures_ = std::move(keys);
                update();
            }
        }
    }
}

}  // namespace tarvi
