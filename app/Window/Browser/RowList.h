#pragma once

#include <functional>

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

class QPainter;

namespace tarvi {

// The look the browser's lists share: rows painted by their page on the pane's colour, inset from
// the pane's edges, the selected ones on a rounded fill of the accent colour. Main thread only.
class RowList : public QListView {
    Q_OBJECT

public:
    // The space between the pane's edges and a row, and between a row's edges and its content.
    static constexpr int inset = 8;

    explicit RowList(QWidget* parent = nullptr);
};

// The rows of a list: how many there are now and each one's help text; the painting is the
// delegate's. A reset tells the view that everything changed; an insert or a removal, that only
// those rows did, so that the view keeps what it knows of the others.
class RowModel : public QAbstractListModel {
public:
    RowModel(std::function<int()> count, std::function<QString(int)> help, bool dragged, QObject* parent);

    void reset(const std::function<void()>& change = {});
    // `change` adds `count` rows at `first`, or takes them away.
    void insert(int first, int count, const std::function<void()>& change);
    void remove(int first, int count, const std::function<void()>& change);
    int rowCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::function<int()> count_;
    std::function<QString(int)> help_;
    bool dragged_;
};

// Paints the parts every list row has. Main thread only.
namespace RowPainting {

// The row's fill (for a selected row) and the rectangle its content goes in.
QRectF background(QPainter& painter, const QStyleOptionViewItem& option);

// A line of text in the rectangle, elided where it does not fit.
void text(QPainter& painter, const QRectF& box, const QString& line, const QFont& font, const QColor& colour,
          Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, Qt::TextElideMode elide = Qt::ElideRight);

// The width a text takes in the font.
double width(const QString& line, const QFont& font);

}  // namespace RowPainting

}  // namespace tarvi
