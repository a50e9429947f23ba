/*
 * Paints clip rows and keeps the view's selection and the editor's picks in step. show() swaps in
 * the clips together with two tables made from them, the ids in order and the row of an id, which
 * the selection code relies on. A selection made in the view goes out through givePicks(); a
 * change of picks comes in through takePicks(), which raises taking_ so that its own selecting is
 * not sent back. Painting asks the editor afresh for titles and missing sources, so the editor's
 * other change signals only repaint the viewport.
 */
#include "app/Window/Browser/ClipList.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <set>

#include "app/Editor/DraggedFootage.h"
#include "app/Editor/Editor.h"
#include "app/Editor/Timecode.h"
#include "app/Window/Browser/ClipMenu.h"
#include "app/Window/Controls/RowStills.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"
#include "app/Window/Controls/ShapedText.h"

namespace tarvi {

namespace {

constexpr double gap = 8;
constexpr double dimmed = 0.45;
constexpr double clipStarSide = 10;
constexpr double lengthGap = 4;
const QColor clipStarColour(255, 204, 0);

// Gives what follows the last slash, so "footage/day/a.mov" becomes "a.mov"; a path without a
// slash comes back whole.
QString fileName(const std::string& path) {
    return QString::fromStdString(path).section(QLatin1Char('/'), -1);
}

}  // namespace

// Paints a clip's row: still, favourite star and title over the source line, then the length.
class ClipList::Painter : public QStyledItemDelegate {
public:
    Painter(ClipList& list, Editor& editor) : QStyledItemDelegate(&list), list_(list), editor_(editor) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, rowHeight}; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const Clip& clip = list_.clips_.at(static_cast<std::size_t>(index.row()));
        const bool missing = editor_.missing().contains(clip.source);
        painter->save();
        const QRectF box = RowPainting::background(*painter, option);
        // The opacity is set after the background is drawn, so a rejected clip or one with a
        // missing source fades its contents and not the row behind them. The restore() at the end
        // keeps the fade from reaching the next row.
        if (clip.rating == -1 || missing) painter->setOpacity(dimmed);

        // The still is taken at the clip's first mark, or at its start when it has none.
        const double stillTime = clip.marks.empty() ? clip.start : clip.marks.front();
        const QRectF still(box.left(), box.center().y() - RowStills::size.height() / 2, RowStills::size.width(),
                           RowStills::size.height());
        list_.stills_->paint(*painter, still, clip.source, stillTime);

        const QString length = QString::fromStdString(Timecode::clock(clip.length()));
        // The length is measured first, because the title and source line share what is left
        // between it and the still.
        const double lengthWidth = RowPainting::width(length, Theme::font());
        const QRectF lengthBox(box.right() - lengthWidth, box.top(), lengthWidth, box.height());
        RowPainting::text(*painter, lengthBox, length, Theme::font(), Theme::secondary(), Qt::AlignRight | Qt::AlignVCenter);

        double left = still.right() + gap;
        const double right = lengthBox.left() - lengthGap;
        const double middle = box.center().y();
        if (clip.rating == 1) {
            SymbolIcons::paint(*painter, QRectF(left, middle - 1 - clipStarSide, clipStarSide, clipStarSide), clipStarSide, u"star.fill",
                               clipStarColour);
            // Only the title moves over for the star, by 10 + 4 = 14; the source line below starts
            // again from the still's edge.
            left += clipStarSide + 4;
        }
        const QString title = ShapedText::prefix(editor_.title(clip));
        RowPainting::text(*painter, QRectF(left, box.top(), right - left, middle - box.top() - 1), title, Theme::font(),
                          Theme::text(), Qt::AlignLeft | Qt::AlignBottom);
        const QString from = sourceLine(editor_, clip);
        const double lineLeft = still.right() + gap;
        // Eliding in the middle keeps both ends of a long line readable: the start of the file
        // name and the time the clip starts at.
        RowPainting::text(*painter, QRectF(lineLeft, middle + 1, right - lineLeft, box.bottom() - middle - 1), from,
                          Theme::small(), Theme::secondary(), Qt::AlignLeft | Qt::AlignTop, Qt::ElideMiddle);
        painter->restore();
    }

private:
    ClipList& list_;
    Editor& editor_;
};

ClipList::ClipList(Editor& editor, QWidget* parent)
    : RowList(parent),
      editor_(editor),
      model_(new RowModel([this] { return static_cast<int>(clips_.size()); },
                          [this](int row) { return QString::fromStdString(clips_.at(static_cast<std::size_t>(row)).tag()); },
                          true, this)),
      stills_(new RowStills(editor, *viewport())) {
    setModel(model_);
    setItemDelegate(new Painter(*this, editor));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    // Connected after setModel(), which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!taking_) givePicks();
    });
    connect(&editor_, &Editor::pickedClipsChanged, this, &ClipList::takePicks);
    connect(&editor_, &Editor::missingChanged, viewport(), qOverload<>(&QWidget::update));
    connect(&editor_, &Editor::projectChanged, viewport(), qOverload<>(&QWidget::update));
}

void ClipList::show(std::vector<Clip> clips) {
    // The clips and both tables change together inside the reset, so that a row number means the
    // same clip in all three. An id that came twice would keep its first row, since emplace() does
    // not overwrite.
    model_->reset([&] {
        clips_ = std::move(clips);
        order_.clear();
        rows_.clear();
        order_.reserve(clips_.size());
        for (const Clip& clip : clips_) {
            rows_.emplace(clip.id, static_cast<int>(order_.size()));
            order_.push_back(clip.id);
        }
    });
    // Old row numbers may now stand for other clips, so the selection is built again from the
    // editor's picks.
    takePicks();
}

QString ClipList::sourceLine(const Editor& editor, const Clip& clip) {
    const Source* source = editor.project().source(clip.source);
    return (source ? fileName(source->path) : QString()) + QStringLiteral(" · from ") +
           QString::fromStdString(Timecode::clock(clip.start));
}

std::optional<int> ClipList::rowOf(const Uuid& clip) const {
    const auto found = rows_.find(clip);
    if (found == rows_.end()) return std::nullopt;
    return found->second;
}

// Picks that are not listed here are passed over, so the selection can be smaller than the
// editor's picks.
void ClipList::takePicks() {
    std::vector<int> rows;
    rows.reserve(editor_.pickedClips().size());
    for (const Uuid& id : editor_.pickedClips())
        if (const std::optional<int> row = rowOf(id)) rows.push_back(*row);
    std::sort(rows.begin(), rows.end());
    // Runs of neighbouring rows go in as one range each.
    QItemSelection selection;
    // The rows must be sorted for this: picks at rows 5, 2 and 3 become 2, 3, 5 and go in as the
    // ranges 2 to 3 and 5 to 5.
    for (std::size_t first = 0; first < rows.size();) {
        std::size_t last = first;
        while (last + 1 < rows.size() && rows[last + 1] <= rows[last] + 1) ++last;
        selection.select(model_->index(rows[first]), model_->index(rows[last]));
        first = last + 1;
    }
    // selectionChanged is emitted during select(), so the flag has to be up around the call;
    // without it the listed picks would be handed to the editor as if the user had chosen them.
    taking_ = true;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    taking_ = false;
}

void ClipList::givePicks() {
    std::set<Uuid> ids;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        ids.insert(clips_.at(static_cast<std::size_t>(index.row())).id);
    // The ids come as a set, without an order of their own, so the listed order goes along with
    // them. An empty selection passes an empty set.
    editor_.pick(ids, order_);
}

void ClipList::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid()) return;
    // The menu keeps its own copy of the clip, so it does not depend on clips_ while exec() waits
    // for a choice.
    ClipMenu menu(editor_, clips_.at(static_cast<std::size_t>(index.row())), this);
    menu.exec(event->globalPos());
}

void ClipList::startDrag(Qt::DropActions) {
    const QModelIndex pressed = currentIndex();
    if (!pressed.isValid()) return;
    const Uuid& clip = clips_.at(static_cast<std::size_t>(pressed.row())).id;
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(DraggedFootage::of(clip, editor_).text()));
    auto* drag = new QDrag(this);
    // The drag takes over the data, and Qt deletes the drag object itself once it is done.
    // Offering only a copy keeps a drop from counting as a move out of the list.
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

}  // namespace tarvi
