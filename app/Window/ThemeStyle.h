#pragma once

#include <QProxyStyle>

namespace tarvi {

// The toolkit's Fusion style with what it draws too faintly on the theme's dark palette drawn
// plainly: the separator lines of menus, which Fusion draws in a translucent black that vanishes
// on a dark menu. Where the keyboard focus is, FocusRing shows for every control alike, so this
// style draws no focus marks of its own: neither Fusion's faint focus frame nor the default
// button's outline, which Fusion gives any focused button. Set once on the application.
class ThemeStyle : public QProxyStyle {
public:
    ThemeStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace tarvi
