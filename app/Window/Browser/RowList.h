#pragma once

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
