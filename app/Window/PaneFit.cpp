#include "app/Window/PaneFit.h"

#include <algorithm>
#include <array>

#include <QEvent>

namespace tarvi {

namespace {

// The side panes, the first to fold first.
constexpr std::array kFoldOrder{2, 0};
constexpr int kMiddle = 1;

// The narrowest the split lets the pane be.
int narrowest(const QWidget& pane) {
    return pane.minimumWidth() > 0 ? pane.minimumWidth() : pane.minimumSizeHint().width();
}

}  // namespace

PaneFit::PaneFit(QSplitter& split) : QObject(&split), split_(&split) { split.installEventFilter(this); }

bool PaneFit::folded(int index) const { return std::ranges::find(folded_, index) != folded_.end(); }

bool PaneFit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == split_ && event->type() == QEvent::Resize) fit();
    return false;
}

int PaneFit::need(std::optional<int> also) const {
    int width = 0;
    int shown = 0;
    for (int index = 0; index < split_->count(); ++index) {
        const QWidget& pane = *split_->widget(index);
        if (pane.isHidden() && index != also) continue;
        width += narrowest(pane);
        ++shown;
    }
    return width + std::max(0, shown - 1) * split_->handleWidth();
}

void PaneFit::fit(std::optional<int> kept) {
    if (!split_ || split_->count() != 3) return;
    const int width = split_->width();
    for (const int index : kFoldOrder) {
        if (need() <= width) break;
        QWidget& pane = *split_->widget(index);
        if (index == kept || pane.isHidden()) continue;
        pane.hide();
        folded_.push_back(index);
    }
    // The last to fold comes back first.
    while (!folded_.empty() && need(folded_.back()) <= width) {
        const int index = folded_.back();
        folded_.pop_back();
        show(index);
    }
}

void PaneFit::show(int index) {
    QWidget& pane = *split_->widget(index);
    // A hidden pane counts no width: it opens at its narrowest, taken from the middle.
    QList<int> sizes = split_->sizes();
    pane.show();
    if (sizes[index] > 0) return;
    sizes[index] = narrowest(pane);
    sizes[kMiddle] = std::max(0, sizes[kMiddle] - sizes[index]);
    split_->setSizes(sizes);
}

void PaneFit::toggle(int index) {
    if (!split_ || split_->count() != 3 || index == kMiddle || index < 0 || index > 2) return;
    std::erase(folded_, index);
    QWidget& pane = *split_->widget(index);
    if (!pane.isHidden() && split_->sizes()[index] > 0) {
        pane.hide();
        // A person's hide gives room: what was folded may come back.
        fit();
        return;
    }
    show(index);
    fit(index);
}

}  // namespace tarvi
