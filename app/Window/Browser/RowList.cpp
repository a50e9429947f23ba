/*
 * Sets up a list view whose rows a delegate paints, and a model that stores no rows but asks
 * callbacks for their number and help text. Changes to the data behind the callbacks have to run
 * inside reset(), insert() or remove(), which put Qt's begin and end calls round them. RowPainting
 * gives delegates the selection fill, the content box and elided text.
 */
#include "app/Window/Browser/RowList.h"

#include <QFontMetricsF>
#include <QPainter>

#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr double selectedRadius = 5;

}  // namespace

RowList::RowList(QWidget* parent) : QListView(parent) {
    setFrameShape(QFrame::NoFrame);
    // The view takes one row's size for all of them, which saves measuring long lists but requires
    // rows of equal height.
    setUniformItemSizes(true);
    // The margins are 8 pixels at the sides and 4 above and below.
    setViewportMargins(inset, inset / 2, inset, inset / 2);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Theme::pane());
    colours.setColor(QPalette::Window, Theme::pane());
    setPalette(colours);
    setAutoFillBackground(true);
    viewport()->setAutoFillBackground(true);
    setFont(Theme::font());
}

RowModel::RowModel(std::function<int()> count, std::function<QString(int)> help, bool dragged, QObject* parent)
    : QAbstractListModel(parent), count_(std::move(count)), help_(std::move(help)), dragged_(dragged) {}

// Without a change only the notices are sent, and the view reads everything again.
void RowModel::reset(const std::function<void()>& change) {
    beginResetModel();
    if (change) change();
    endResetModel();
}

void RowModel::insert(int first, int count, const std::function<void()>& change) {
    // Qt counts the last row in: two rows at 3 are rows 3 to 4. So count must be at least 1, and
    // the change must alter the callback's count by exactly that number.
    beginInsertRows({}, first, first + count - 1);
    change();
    endInsertRows();
}

void RowModel::remove(int first, int count, const std::function<void()>& change) {
    beginRemoveRows({}, first, first + count - 1);
    change();
    endRemoveRows();
}

// The list is flat, so a valid parent, meaning a row, has no children.
int RowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_(); }

QVariant RowModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::ToolTipRole) return help_(index.row());
    return {};
}

Qt::ItemFlags RowModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags flags = QAbstractListModel::flags(index);
    return dragged_ ? flags | Qt::ItemIsDragEnabled : flags;
}

namespace RowPainting {

QRectF background(QPainter& painter, const QStyleOptionViewItem& option) {
    const QRectF row = QRectF(option.rect);
    if (option.state & QStyle::State_Selected) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::faded(Theme::accent(), 0.85));
        painter.drawRoundedRect(row, selectedRadius, selectedRadius);
        painter.restore();
    }
    // The content box is smaller than the fill: a row of 200 by 40 leaves 184 by 36.
    return row.adjusted(RowList::inset, 2, -RowList::inset, -2);
}

void text(QPainter& painter, const QRectF& box, const QString& line, const QFont& font, const QColor& colour,
          Qt::Alignment align, Qt::TextElideMode elide) {
    // Measured in the font it is drawn in, or the text could be cut in the wrong place.
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, static_cast<int>(align), metrics.elidedText(line, elide, box.width()));
}

double width(const QString& line, const QFont& font) { return QFontMetricsF(font).horizontalAdvance(line); }

}  // namespace RowPainting

}  // namespace tarvi
