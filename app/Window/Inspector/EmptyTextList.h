#pragma once

#include "app/Window/Browser/RowList.h"

namespace tarvi {

// A list of the browser's look that says in one short sentence, in the secondary colour, centred
// over its empty space, that it has nothing to show.
class EmptyTextList : public RowList {
    Q_OBJECT
public:
    explicit EmptyTextList(QWidget* parent = nullptr);

    // The sentence shown while the list has no rows; empty: nothing is said.
    void setEmptyText(const QString& text);
    const QString& emptyText() const { return emptyText_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString emptyText_;
};

}  // namespace tarvi
