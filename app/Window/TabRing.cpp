#include "app/Window/TabRing.h"

#include <algorithm>

#include <QWidget>

namespace tarvi::TabRing {

namespace {

// Whether Tab stops at the control, as the toolkit decides it.
bool stopsAt(const QWidget& control, const QWidget& window) {
    return (control.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !control.focusProxy() &&
           control.window() == &window && control.isVisibleTo(&window) && control.isEnabled();
}

}  // namespace

std::vector<QWidget*> stops(const QWidget& window, const std::vector<const QWidget*>& areas) {
    std::vector<QWidget*> ring;
    for (QWidget* each = window.nextInFocusChain(); each && each != &window; each = each->nextInFocusChain())
        if (stopsAt(*each, window)) ring.push_back(each);
    const auto areaOf = [&areas](const QWidget* control) {
        const auto holding = std::ranges::find_if(areas, [control](const QWidget* area) {
            return area && (area == control || area->isAncestorOf(control));
        });
        return holding - areas.begin();
    };
    std::ranges::stable_sort(ring, {}, areaOf);
    return ring;
}

QWidget* next(const std::vector<QWidget*>& ring, const QWidget* control, bool forward) {
    const auto at = std::ranges::find(ring, control);
    if (at == ring.end()) return nullptr;
    const auto index = at - ring.begin();
    const auto size = static_cast<std::ptrdiff_t>(ring.size());
    return ring[static_cast<std::size_t>((index + (forward ? 1 : size - 1)) % size)];
}

}  // namespace tarvi::TabRing
