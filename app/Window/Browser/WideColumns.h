#pragma once

#include <memory>
#include <vector>

#include <QLayout>

namespace tarvi {

// A grid layout of as many columns as fit, each at least `least` pixels wide and all of one
// width sharing the room, 8 pixels apart both ways; each item takes the height it needs for the
// width, items aligned to the top of their row. For the idea and kit cards. Main thread only.
class WideColumns : public QLayout {
public:
    static constexpr int least = 260;
    static constexpr int spacing = 8;

    explicit WideColumns(QWidget* parent = nullptr);
    ~WideColumns() override;

    // How many columns fit in a width.
    static int columnsFor(int width);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in the rectangle, moving them when asked; the height taken.
    int arrange(const QRect& rect, bool move) const;

    std::vector<QLayoutItem*> items_;
};

}  // namespace tarvi
