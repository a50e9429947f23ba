#pragma once

#include <QProxyStyle>

namespace tarvi {

// The toolkit's Fusion style with what it draws too faintly on the theme's dark palette drawn
// plainly: the separator lines of menus, which Fusion draws in a translucent black that vanishes
// on a dark menu, and where the keyboard focus is. Fusion marks a focused button with the same
// outline as the default button and its focus frame in a faint wash; here the control the keys
// have, once they have moved by keys, wears a bright ring of its own, which a default button's
// frame never looks like. Set once on the application.
class ThemeStyle : public QProxyStyle {
public:
    ThemeStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

    // The focus ring of a control that paints itself, inside `frame`, through the widget's style:
    // drawn only while the widget has the keys and they came by keys.
    static void drawFocus(QPainter& painter, const QWidget& widget, const QRect& frame);
};

}  // namespace tarvi
