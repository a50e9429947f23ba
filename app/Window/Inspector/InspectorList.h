#pragma once

#include "app/Window/Browser/RowList.h"

namespace tarvi {

// The long lists of the inspector's tabs, in the browser's look: rows of their own heights whose
// text wraps at the list's width (laid out again when the width changes), none selected, and one
// short sentence in the secondary colour, centred over the empty space, while there are none.
class InspectorList : public RowList {
    Q_OBJECT
public:
    explicit InspectorList(QWidget* parent = nullptr);

    // The sentence shown while the list has no rows; empty: nothing is said.
    void setEmptyText(const QString& text);
    const QString& emptyText() const { return emptyText_; }

protected:
    // The width a row's content takes.
    double rowWidth() const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString emptyText_;
};

}  // namespace tarvi
