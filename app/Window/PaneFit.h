#pragma once

#include <optional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QSplitter>

namespace tarvi {

// Keeps the side panes of a split of three (side, middle, side) within its width. When the split
// is narrower than the minimum widths of its shown panes need, the last pane folds away, then the
// first; a folded pane comes back on its own once the split is wide enough for it again. A pane a
// person shows stays, and the other side pane folds instead when the width needs it; a pane a
// person hides stays hidden. Main thread only.
class PaneFit : public QObject {
    Q_OBJECT
public:
    explicit PaneFit(QSplitter& split);

    // Shows a side pane (0 or 2) that is hidden or dragged shut, at its narrowest when it had no
    // width; hides it otherwise.
    void toggle(int index);
    // Whether the pane is folded away for want of width, not by a person.
    bool folded(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Folds and brings back panes to the split's width, never folding `kept`.
    void fit(std::optional<int> kept = std::nullopt);
    // The width the panes not hidden need, with `also` counted as shown.
    int need(std::optional<int> also = std::nullopt) const;
    void show(int index);

    QPointer<QSplitter> split_;
    std::vector<int> folded_;  // in the order they folded
};

}  // namespace tarvi
