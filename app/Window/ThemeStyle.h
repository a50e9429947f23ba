#pragma once

#include <QProxyStyle>

namespace tarvi {

// The toolkit's Fusion style with what it draws too faintly on the theme's dark palette drawn
// plainly: the separator lines of menus, which Fusion draws in a translucent black that vanishes
// on a dark menu. Set once on the application.
class ThemeStyle : public QProxyStyle {
public:
    ThemeStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace tarvi
