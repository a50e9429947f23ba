#pragma once

#include <optional>

#include "app/Window/Browser/CardGrid.h"
#include "app/Window/Browser/CardScroll.h"
#include "app/Window/Browser/WholeSourceCard.h"

namespace tarvi {

// The page of a source that has no clips yet: its whole card alone in a card grid, whatever the
// Cards/List choice. Only the card takes clicks. Main thread only.
class WholeSourceGrid : public CardScroll {
    Q_OBJECT

public:
    static constexpr double margin = 10;

    WholeSourceGrid(Editor& editor, const Source& source, QWidget* parent = nullptr);

    // The source as the project holds it now.
    void show(const Source& source);
    QRectF frame() const;

protected:
    double layOut(double width) override;
    void paintContent(QPainter& painter, const QRectF& visible) override;
    std::optional<Hit> cardAt(const QPointF& content) const override;
    QString help(const Uuid& card) const override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<WholeSourceCard> card_;  // always set
    CardGrid grid_;
    bool pressed_ = false;
};

}  // namespace tarvi
