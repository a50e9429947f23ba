/*
 * Keeps each window's place as a number in a dynamic property on the window itself: stamp() writes
 * it from a rising counter, and visible() sorts by it. Stamping a window again makes it the
 * newest.
 */
#include "app/Window/Controls/WindowOrder.h"

#include <algorithm>
#include <limits>

#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace tarvi::WindowOrder {

namespace {
constexpr const char* kProperty = "tarviWindowOrder";

qulonglong orderOf(const QWidget* window) {
    const QVariant order = window->property(kProperty);
    // Marks start at 1 and rise, so the largest number puts an unmarked window last.
    return order.isValid() ? order.toULongLong() : std::numeric_limits<qulonglong>::max();
}
}  // namespace

void stamp(QWidget& window) {
    static qulonglong made = 0;
    window.setProperty(kProperty, ++made);
}

std::vector<QWidget*> visible() {
    std::vector<QWidget*> windows;
    for (QWidget* each : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = each->windowType();
        if (each->isVisible() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop) windows.push_back(each);
    }
    std::ranges::stable_sort(windows, {}, orderOf);
    return windows;
}

}  // namespace tarvi::WindowOrder
