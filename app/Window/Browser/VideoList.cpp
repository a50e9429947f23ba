/*
 * Keeps the list of the project's videos in step with the editor's open video, and shows a page
 * with a button when there are none. The rows hold no copies: painting, menus and renaming look
 * the videos up in the editor's project. A pick by the user goes through open() to the editor, and
 * the editor's own change comes back through takeOpenVideo(), with taking_ raised so that it is
 * not read as another pick. follow() brings everything up to date after a project change. A rename
 * is remembered by id, so it survives rows moving.
 */
#include "app/Window/Browser/VideoList.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Editor/Timecode.h"
#include "app/Window/Browser/EmptyPage.h"
#include "app/Window/Browser/PageLabel.h"
#include "app/Window/Browser/RowList.h"
#include "app/Window/Controls/AspectLabel.h"
#include "app/Window/Controls/CommitOnLeave.h"
#include "app/Window/Controls/RowStills.h"
#include "app/Window/Theme.h"
#include "app/Window/Controls/ShapedText.h"
#include "core/Format/RawValue.h"

namespace tarvi {

namespace {

constexpr double gap = 8;
constexpr double lengthGap = 4;

const std::vector<Video>& videosOf(const Editor& editor) { return editor.project().videos; }

QString facts(const Video& video) {
    const std::size_t cuts = video.cuts.size();
    return aspectLabel(video.aspect) + QStringLiteral(" · ") + QString::number(cuts) +
           (cuts == 1 ? QStringLiteral(" cut") : QStringLiteral(" cuts"));
}

// Where a row's title goes: right of the still, in the upper half.
QRectF titleBox(const QRectF& content, double right) {
    const double left = content.left() + RowStills::size.width() + gap;
    // placeField() passes content 34 pixels high (a 38 pixel row less 2 at each edge), which gives
    // a title box of 34 / 2 - 1 = 16.
    return {left, content.top(), right - left, content.height() / 2 - 1};
}

}  // namespace

// Paints a video's row: its still, title over facts line, then its length.
class VideoList::Painter : public QStyledItemDelegate {
public:
    Painter(VideoList& list, Editor& editor) : QStyledItemDelegate(&list), list_(list), editor_(editor) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, rowHeight}; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const Video& video = videosOf(editor_).at(static_cast<std::size_t>(index.row()));
        const bool open = editor_.openVideo() == video.id;
        painter->save();
        const QRectF box = RowPainting::background(*painter, option);
        const QRectF still(box.left(), box.center().y() - RowStills::size.height() / 2, RowStills::size.width(),
                           RowStills::size.height());
        // A video without cuts has no first cut to take a picture from, and front() on an empty
        // vector is undefined, so a plain rounded tile fills the box.
        if (video.cuts.empty()) {
            painter->setRenderHint(QPainter::Antialiasing);
            QPainterPath blank;
            blank.addRoundedRect(still, RowStills::cornerRadius, RowStills::cornerRadius);
            painter->fillPath(blank, Theme::raised());
        } else {
            const Cut& first = video.cuts.front();
            // Halfway into the first cut, but at most one second: a cut from 5.0 to 6.2 shows 5.6,
            // one from 5.0 to 15.0 shows 6.0.
            const double into = std::min((first.end - first.start) * 0.5, 1.0);
            list_.stills_->paint(*painter, still, first.source, first.start + into);
        }
        const QFont font = open ? semibold(Theme::font()) : Theme::font();
        const QString length = QString::fromStdString(Timecode::clock(video.length()));
        const double lengthWidth = RowPainting::width(length, font);
        const QRectF lengthBox(box.right() - lengthWidth, box.top(), lengthWidth, box.height());
        RowPainting::text(*painter, lengthBox, length, font, Theme::secondary(), Qt::AlignRight | Qt::AlignVCenter);

        const QRectF title = titleBox(box, lengthBox.left() - lengthGap);
        // The rename field lies over this spot, so the title is left out while its video is being
        // renamed.
        if (list_.renaming_ != video.id)
            RowPainting::text(*painter, title, ShapedText::prefix(video.title), font, Theme::text(),
                              Qt::AlignLeft | Qt::AlignBottom);
        const QFont small = open ? semibold(Theme::small()) : Theme::small();
        RowPainting::text(*painter, title.translated(0, title.height() + 2), facts(video), small, Theme::secondary(),
                          Qt::AlignLeft | Qt::AlignTop);
        painter->restore();
    }

private:
    VideoList& list_;
    Editor& editor_;
};

VideoList::VideoList(Editor& editor, QWidget* parent) : QStackedWidget(parent), editor_(editor) {
    // The empty page must be added before the list: follow() switches between them by index, 0 and
    // 1.
    addWidget(new EmptyPage(QStringLiteral("No videos yet"), QStringLiteral("New Video…"), [&editor] {
        if (editor.present) editor.present(EditorSheets::NewVideo{});
    }));
    list_ = new RowList;
    // Both callbacks read the project when called, so the model has to be reset whenever the
    // videos change.
    model_ = new RowModel([this] { return static_cast<int>(videosOf(editor_).size()); },
                          [this](int row) {
                              const Video& video = videosOf(editor_).at(static_cast<std::size_t>(row));
                              return QString::fromStdString(video.tag() + " · " + std::string(rawValue(video.aspect)));
                          },
                          false, this);
    stills_ = new RowStills(editor, *list_->viewport());
    list_->setModel(model_);
    list_->setItemDelegate(new Painter(*this, editor));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Two filters are needed: the viewport gets the resizes, while key presses arrive at the list
    // itself.
    list_->viewport()->installEventFilter(this);
    list_->installEventFilter(this);
    addWidget(list_);
    // setModel() gives the view a new selection model, so this connection has to come after it.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (taking_) return;
        const QModelIndexList picked = list_->selectionModel()->selectedIndexes();
        open(picked.isEmpty() ? std::nullopt
                              : std::optional(videosOf(editor_).at(static_cast<std::size_t>(picked.front().row())).id));
    });
    connect(list_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        startRenaming(videosOf(editor_).at(static_cast<std::size_t>(index.row())).id);
    });
    connect(list_, &QWidget::customContextMenuRequested, this, &VideoList::showMenu);
    // The field is placed by hand over its row, so it has to be placed again when the list
    // scrolls.
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, &VideoList::placeField);
    connect(&editor_, &Editor::projectChanged, this, &VideoList::follow);
    connect(&editor_, &Editor::missingChanged, list_->viewport(), qOverload<>(&QWidget::update));
    connect(&editor_, &Editor::openVideoChanged, this, &VideoList::takeOpenVideo);
    follow();
}

// The order matters: a rename whose video is gone ends first, then the model is reset, and only
// then can the open video's row be selected and the field moved to the row its video has now.
void VideoList::follow() {
    const std::vector<Video>& videos = videosOf(editor_);
    if (renaming_ && std::ranges::find(videos, *renaming_, &Video::id) == videos.end()) finishRenaming();
    // A reset drops the selection; without the flag, a change reported for it would reach open()
    // and leave no video open.
    taking_ = true;
    model_->reset();
    taking_ = false;
    setCurrentIndex(videos.empty() ? 0 : 1);
    takeOpenVideo();
    placeField();
}

void VideoList::takeOpenVideo() {
    const std::vector<Video>& videos = videosOf(editor_);
    // An open id that the project does not hold counts as none and clears the selection.
    const auto open = editor_.openVideo() ? std::ranges::find(videos, *editor_.openVideo(), &Video::id) : videos.end();
    taking_ = true;
    if (open == videos.end())
        list_->selectionModel()->clearSelection();
    else
        list_->selectionModel()->select(model_->index(static_cast<int>(open - videos.begin())),
                                        QItemSelectionModel::ClearAndSelect);
    taking_ = false;
    // The semibold row follows the editor's state, so the list is repainted even if the selection
    // stayed the same.
    list_->viewport()->update();
}

void VideoList::open(const std::optional<Uuid>& video) {
    editor_.setMorePicked({});
    editor_.setOpenVideo(video);
    editor_.setPicked(std::nullopt);
    editor_.reloadVideo(0, false);
}

// Does nothing for an id the project lacks. There is one field at a time, so an earlier rename is
// ended first; that writes nothing to the project, which keeps `found` valid for the title below.
void VideoList::startRenaming(const Uuid& video) {
    const std::vector<Video>& videos = videosOf(editor_);
    const auto found = std::ranges::find(videos, video, &Video::id);
    if (found == videos.end()) return;
    finishRenaming();
    renaming_ = video;
    const ShapedText::Editable shown(found->title);
    auto* field = new QLineEdit(shown.shown(), list_->viewport());
    field_ = field;
    field->setPlaceholderText(QStringLiteral("Title"));
    field->setFont(Theme::font());
    // Hiding the field in finishRenaming() can take its focus away and bring a second commit.
    // renaming_ is empty by then, so the check ends that call and the title is written once.
    committing(*field, [this, field, video, shown] {
        if (renaming_ != video) return;
        const std::string title = field->text().toStdString();
        const bool untouched = shown.untouchedCut(field->text());
        // The rename is closed before the editor is told, so a project change that follows finds
        // no field left to place.
        finishRenaming();
        // A title too long to lay out shows only its start, which stands for the whole until edited.
        if (!untouched) editor_.rename(video, title);
    });
    placeField();
    field->show();
    // Typed letters go into the title, never to the window's command keys.
    field->setFocus();
    field->selectAll();
    list_->viewport()->update();
}

// Clears renaming_ before touching the field, because hiding it may trigger the commit. The field
// is deleted later rather than at once, since this can run inside the field's own signal or event.
void VideoList::finishRenaming() {
    renaming_.reset();
    if (field_) {
        field_->hide();
        field_->deleteLater();
        field_ = nullptr;
    }
    list_->viewport()->update();
}

void VideoList::placeField() {
    if (!field_ || !renaming_) return;
    const std::vector<Video>& videos = videosOf(editor_);
    const auto found = std::ranges::find(videos, *renaming_, &Video::id);
    if (found == videos.end()) return;
    QStyleOptionViewItem option;
    option.rect = list_->visualRect(model_->index(static_cast<int>(found - videos.begin())));
    const QRectF content = QRectF(option.rect).adjusted(RowList::inset, 2, -RowList::inset, -2);
    const QRectF title = titleBox(content, content.right() - 48);
    const int height = field_->sizeHint().height();
    // The field's bottom lies 4 pixels below the title box: in a row starting at y 0 the box runs
    // from 2 to 18, so a field 20 high gets y 2 and ends at 22.
    field_->setGeometry(QRect(static_cast<int>(title.left()), static_cast<int>(title.bottom()) - height + 4,
                              static_cast<int>(title.width()), height));
}

bool VideoList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::Resize) placeField();
    // Return renames the current video, as a double click does.
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const QModelIndex current = list_->currentIndex();
        // The keypad's Enter carries KeypadModifier, so that one is ignored; with Shift, Ctrl or
        // another modifier the key goes on to the list.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && current.isValid() &&
            !(key->modifiers() & ~Qt::KeypadModifier)) {
            startRenaming(videosOf(editor_).at(static_cast<std::size_t>(current.row())).id);
            return true;
        }
    }
    return QStackedWidget::eventFilter(watched, event);
}

// The actions keep the id or tag by value, not the video, whose reference may dangle if the
// project changes while the menu is open.
std::unique_ptr<QMenu> VideoList::menuFor(const Video& video) {
    auto menu = std::make_unique<QMenu>(this);
    menu->addAction(QStringLiteral("Rename"), this, [this, id = video.id] { startRenaming(id); });
    menu->addAction(QStringLiteral("Duplicate"), this, [this, id = video.id] { editor_.duplicate(id); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Copy ID"), this,
                    [this, tag = QString::fromStdString(video.tag())] { editor_.copyID(tag); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Delete"), this, [this, id = video.id] { editor_.deleteVideo(id); });
    return menu;
}

void VideoList::showMenu(const QPoint& at) {
    const QModelIndex index = list_->indexAt(at);
    if (!index.isValid()) return;
    // exec() blocks until the menu closes, and the temporary pointer keeps the menu alive until
    // then.
    menuFor(videosOf(editor_).at(static_cast<std::size_t>(index.row())))->exec(list_->viewport()->mapToGlobal(at));
}

}  // namespace tarvi
