/*
 * Shows the project's bookmarks as rows without keeping a copy of them: the model, the painter and
 * the mouse handlers each look a bookmark up by its row number in the editor's project. That works
 * only while rows and stored bookmarks match, so the model is reset on every projectChanged.
 * Clicks and menu actions go to the editor, which holds a clip, copies a tag or removes a
 * bookmark.
 */
#include "app/Window/Browser/BookmarkList.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "app/Editor/Editor.h"
#include "app/Editor/Timecode.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr double symbolSide = 12;
constexpr double bookmarkGap = 6;

const std::vector<Bookmark>& bookmarksOf(const Editor& editor) { return editor.project().bookmarks; }

}  // namespace

// Paints a bookmark's row: the symbol and the note, then where and when.
class BookmarkList::Painter : public QStyledItemDelegate {
public:
    Painter(BookmarkList& list, Editor& editor) : QStyledItemDelegate(&list), editor_(editor) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, rowHeight}; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The row is the position in the stored order; at() throws if the model has fallen behind
        // the project.
        const Bookmark& bookmark = bookmarksOf(editor_).at(static_cast<std::size_t>(index.row()));
        painter->save();
        const QRectF box = RowPainting::background(*painter, option);
        SymbolIcons::paint(*painter, QRectF(box.left(), box.center().y() - symbolSide / 2, symbolSide, symbolSide),
                           symbolSide, u"bookmark.fill", Theme::accent());
        const Source* source = editor_.project().source(bookmark.source);
        // Only the last part of the path is shown, so "day1/cam/a.mov" gives "a.mov". A bookmark
        // whose source is gone from the project still shows its time.
        const QString where = (source ? QString::fromStdString(source->path).section(QLatin1Char('/'), -1) : QString()) +
                              QLatin1Char(' ') + QString::fromStdString(Timecode::clock(bookmark.at));
        // The right-hand text gets at most half the row, so a long file name can't push the note
        // out. In a box 200 wide, a text of 130 is cut to 100, which leaves the note 200 - 100 - 6
        // - 18 = 76.
        const double whereWidth = std::min(RowPainting::width(where, Theme::font()), box.width() / 2);
        RowPainting::text(*painter, QRectF(box.right() - whereWidth, box.top(), whereWidth, box.height()), where,
                          Theme::font(), Theme::secondary(), Qt::AlignRight | Qt::AlignVCenter);
        const double left = box.left() + symbolSide + bookmarkGap;
        RowPainting::text(*painter, QRectF(left, box.top(), box.right() - whereWidth - bookmarkGap - left, box.height()),
                          note(bookmark),
                          Theme::font(), Theme::text());
        painter->restore();
    }

private:
    Editor& editor_;
};

// The model is given functions, not data: they count the bookmarks and give a row's tag from the
// project at the moment they are called. They use editor_, which is declared before model_ and so
// is bound first.
BookmarkList::BookmarkList(Editor& editor, QWidget* parent)
    : RowList(parent),
      editor_(editor),
      model_(new RowModel([this] { return static_cast<int>(bookmarksOf(editor_).size()); },
                          [this](int row) {
                              return QString::fromStdString(bookmarksOf(editor_).at(static_cast<std::size_t>(row)).tag());
                          },
                          false, this)) {
    setModel(model_);
    setItemDelegate(new Painter(*this, editor));
    setSelectionMode(QAbstractItemView::NoSelection);
    connect(&editor_, &Editor::projectChanged, this, [this] { model_->reset(); });
}

QString BookmarkList::note(const Bookmark& bookmark) {
    return bookmark.note ? QString::fromStdString(*bookmark.note) : QStringLiteral("Bookmark");
}

// The end of a clip is exclusive: for a clip from 2 to 5, a bookmark at 2 matches and one at 5
// doesn't, so of two adjoining clips only the later one takes it. Where clips overlap, the first
// in the project's order wins. If no clip of the source covers the time, nothing happens.
void BookmarkList::click(const Bookmark& bookmark) {
    for (const Clip& clip : editor_.project().clips) {
        if (clip.source == bookmark.source && clip.start <= bookmark.at && bookmark.at < clip.end) {
            editor_.hold(clip.id, bookmark.at);
            return;
        }
    }
}

// The actions capture the tag and the id by value, since the bookmark passed in may be an element
// of the project's list, which can change before an action runs. The caller owns the menu,
// although the list is its parent.
std::unique_ptr<QMenu> BookmarkList::menuFor(const Bookmark& bookmark) {
    auto menu = std::make_unique<QMenu>(this);
    menu->addAction(QStringLiteral("Copy ID"), this,
                    [this, tag = QString::fromStdString(bookmark.tag())] { editor_.copyID(tag); });
    menu->addAction(QStringLiteral("Remove"), this, [this, id = bookmark.id] { editor_.removeBookmark(id); });
    return menu;
}

void BookmarkList::mouseReleaseEvent(QMouseEvent* event) {
    RowList::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid())
        click(bookmarksOf(editor_).at(static_cast<std::size_t>(index.row())));
}

// The temporary that owns the menu lives until the end of the statement, so the menu outlasts the
// blocking exec() and is freed right after it.
void BookmarkList::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid()) return;
    menuFor(bookmarksOf(editor_).at(static_cast<std::size_t>(index.row())))->exec(event->globalPos());
}

}  // namespace tarvi
