#include "app/Window/TabRing.h"

#include <algorithm>
#include <utility>

#include <QRect>
#include <QWidget>

namespace tarvi::TabRing {

namespace {

// Whether Tab stops at the control, as the toolkit decides it.
bool stopsAt(const QWidget& control, const QWidget& window) {
    return (control.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !control.focusProxy() &&
           control.window() == &window && control.isVisibleTo(&window) && control.isEnabled();
}

// The widgets from the window's child down to the control.
std::vector<const QWidget*> lineage(const QWidget& control, const QWidget& window) {
    std::vector<const QWidget*> line;
    for (const QWidget* each = &control; each && each != &window; each = each->parentWidget()) line.push_back(each);
    std::ranges::reverse(line);
    return line;
}

// Whether one of two widgets of the same parent is read before the other: it stands above the
// other's middle, or, beside it in a row, to its left.
bool readBefore(const QWidget& one, const QWidget& other) {
    const QRect a = one.geometry();
    const QRect b = other.geometry();
    if (a.center().y() < b.top() || a.bottom() < b.center().y()) return true;
    if (b.center().y() < a.top() || b.bottom() < a.center().y()) return false;
    return a.left() < b.left();
}

// Whether the control is read before the other: at the first place their lines of parents part,
// the one whose side is read first.
bool readBefore(const std::vector<const QWidget*>& one, const std::vector<const QWidget*>& other) {
    for (std::size_t depth = 0; depth < one.size() && depth < other.size(); ++depth)
        if (one[depth] != other[depth]) return readBefore(*one[depth], *other[depth]);
    return false;
}

// Puts the controls in reading order, those read alike keeping their order. By insertion, which
// needs no strict order of the places: rows of controls of different heights may not give one.
void sortAsRead(std::vector<QWidget*>& ring, const QWidget& window) {
    std::vector<std::vector<const QWidget*>> lines;
    lines.reserve(ring.size());
    for (const QWidget* control : ring) lines.push_back(lineage(*control, window));
    for (std::size_t next = 1; next < ring.size(); ++next)
        for (std::size_t at = next; at > 0 && readBefore(lines[at], lines[at - 1]); --at) {
            std::swap(lines[at], lines[at - 1]);
            std::swap(ring[at], ring[at - 1]);
        }
}

}  // namespace

std::vector<QWidget*> stops(const QWidget& window, const std::vector<const QWidget*>& areas) {
    std::vector<QWidget*> ring;
    for (QWidget* each = window.nextInFocusChain(); each && each != &window; each = each->nextInFocusChain())
        if (stopsAt(*each, window)) ring.push_back(each);
    sortAsRead(ring, window);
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
