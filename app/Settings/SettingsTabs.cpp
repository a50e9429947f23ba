/*
 * Puts the settings panes in one window under a bar of tab buttons. Clicks, Return on a focused
 * button and the Ctrl shortcuts all end in select(), which alone changes the tab and keeps the
 * checked button, the shown pane, the title and the window's size together. One number ties the
 * parts: a Tab's value is its button's id, its pane's index in the stack and its place in `tabs`,
 * so a new tab needs the same position in each. The arrow keys only move the focus along the bar,
 * through eventFilter() and walk(), and open nothing.
 */
#include "app/Settings/SettingsTabs.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Settings/AIPane.h"
#include "app/Settings/EditorPane.h"
#include "app/Settings/KeysPane.h"
#include "app/Settings/MCPPane.h"
#include "app/Window/Controls/SheetPlace.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int barHeight = 54;
constexpr int iconSide = 20;
constexpr int pixelScale = 2;  // sharp on dense screens too

struct TabLook {
    const char* name;
    const char* symbol;
};

// Having no default case lets the compiler warn when a Tab is added without a look; the empty look
// after the switch serves only a value outside the enum.
TabLook lookOf(SettingsTabs::Tab tab) {
    switch (tab) {
    case SettingsTabs::Tab::general: return {"General", "gearshape"};
    case SettingsTabs::Tab::editor: return {"Editor", "slider.horizontal.3"};
    case SettingsTabs::Tab::ai: return {"AI", "sparkles"};
    case SettingsTabs::Tab::mcp: return {"MCP", "point.3.connected.trianglepath.dotted"};
    case SettingsTabs::Tab::keys: return {"Keys", "keyboard"};
    }
    return {"", ""};
}

QPixmap symbolPixmap(const QString& symbol, const QColor& colour) {
    QPixmap picture(iconSide * pixelScale, iconSide * pixelScale);
    // From here on the painter works in units of the icon's side, not in pixels: the picture is 40
    // by 40 pixels but is drawn on as 20 by 20, with twice the detail.
    picture.setDevicePixelRatio(pixelScale);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    SymbolIcons::paint(painter, QRectF(0, 0, iconSide, iconSide), iconSide - 2, symbol, colour);
    return picture;
}

// The symbol dim while its tab is not chosen, in the accent colour while it is.
QIcon tabIcon(const QString& symbol) {
    QIcon icon;
    icon.addPixmap(symbolPixmap(symbol, Theme::secondary()), QIcon::Normal, QIcon::Off);
    icon.addPixmap(symbolPixmap(symbol, Theme::accent()), QIcon::Normal, QIcon::On);
    return icon;
}

}  // namespace

SettingsTabs::SettingsTabs(SettingsServices services, QWidget* parent) : QWidget(parent) {
    // CustomizeWindowHint drops the default title bar buttons, so only the title and the close
    // button that are named here are asked for.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::pane());
    setPalette(palette);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bar_ = new QWidget;
    bar_->setFixedHeight(barHeight);
    bar_->setAutoFillBackground(true);
    QPalette barPalette = bar_->palette();
    barPalette.setColor(QPalette::Window, Theme::header());
    bar_->setPalette(barPalette);
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(4);
    row->addStretch(1);
    buttons_ = new QButtonGroup(this);
    buttons_->setExclusive(true);
    for (const Tab tab : tabs) {
        auto* button = new QToolButton;
        button->setText(name(tab));
        button->setIcon(tabIcon(QString::fromUtf8(lookOf(tab).symbol)));
        button->setIconSize(QSize(iconSide, iconSide));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCheckable(true);
        button->setAutoRaise(true);
        // Once one has had the focus, the group keeps the others out of the Tab chain.
        button->setFocusPolicy(Qt::TabFocus);
        // Lets eventFilter() see the arrow and Return keys before the button does.
        button->installEventFilter(this);
        button->setMinimumWidth(58);
        buttons_->addButton(button, static_cast<int>(tab));
        row->addWidget(button);
    }
    row->addStretch(1);
    column->addWidget(bar_);

    panes_ = new QStackedWidget;
    // The panes must be added in the order of the Tab values, since select() and pane() find them
    // by that number. The moved members of `services` are empty afterwards and must not be used
    // again.
    panes_->addWidget(new GeneralPane(services.preferences, std::move(services.chooseFolder)));
    panes_->addWidget(new EditorPane(services.preferences, std::move(services.fontFamilies)));
    panes_->addWidget(new AIPane(services.preferences, services.keyStore));
    panes_->addWidget(new MCPPane(services.preferences, services.host));
    panes_->addWidget(new KeysPane(services.keys, services.preferences, std::move(services.beep)));
    column->addWidget(panes_);

    // idClicked comes from clicks, including those made by click(), but not from setChecked(), so
    // select() can check a button without being called again.
    connect(buttons_, &QButtonGroup::idClicked, this, [this](int id) { select(static_cast<Tab>(id)); });
    const std::pair<QKeyCombination, int> steps[] = {
        {Qt::CTRL | Qt::Key_PageDown, 1}, {Qt::CTRL | Qt::Key_Tab, 1},
        {Qt::CTRL | Qt::Key_PageUp, -1},  {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
        // What X11 sends for Shift+Tab.
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1}};
    for (const auto& [keys, by] : steps)
        connect(new QShortcut(QKeySequence(keys), this), &QShortcut::activated, this, [this, by = by] { step(by); });
    // Needs the buttons and the panes in place; it gives the window its first title and size.
    select(Tab::general);
}

void SettingsTabs::select(Tab tab) {
    tab_ = tab;
    buttons_->button(static_cast<int>(tab))->setChecked(true);
    panes_->setCurrentIndex(static_cast<int>(tab));
    setWindowTitle(name(tab));
    // Each pane has a fixed size, so the window takes the size of the one shown, with the bar on
    // top: a pane of 520 by 560 makes a window of 520 by 614. keepOnScreen() comes after this
    // because it judges the new size.
    setFixedSize(pane(tab)->width(), barHeight + pane(tab)->height());
    keepOnScreen();
}

void SettingsTabs::keepOnScreen() {
    // A taller pane grows the window downwards: placed for a shorter one, it could reach past the
    // screen's bottom. It moves the least that keeps it whole, title bar and all.
    if (!isVisible() || !screen()) return;
    const QRect frame = frameGeometry();
    // The frame's geometry includes the title bar, and move() takes the frame's corner too, so the
    // two can be compared and passed on as they are.
    const QPoint corner = SheetPlace::origin(frame, frame.size(), screen()->availableGeometry());
    if (corner != frame.topLeft()) move(corner);
}

void SettingsTabs::step(int by) {
    const int count = static_cast<int>(tabs.size());
    // Goes round at both ends. The second `+ count` is there because % keeps the sign in C++: with
    // five tabs, one step back from 0 gives -1, then 4, the last tab; one step on from 4 gives 5,
    // then 0.
    select(tabs[static_cast<std::size_t>(((static_cast<int>(tab_) + by) % count + count) % count)]);
}

void SettingsTabs::walk(QAbstractButton& from, int by) {
    const int next = buttons_->id(&from) + by;
    // Unlike step(), this stops at the ends of the bar: Left on the first button does nothing.
    if (next < 0 || next >= static_cast<int>(tabs.size())) return;
    buttons_->button(next)->setFocus(by < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

bool SettingsTabs::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QToolButton*>(watched);
    if (event->type() != QEvent::KeyPress || !button) return QWidget::eventFilter(watched, event);
    const auto& pressed = static_cast<const QKeyEvent&>(*event);
    // Arrow and Enter keys may carry the keypad modifier, which does not count. With any other
    // modifier the key goes on to the button, so that combinations keep their usual meaning.
    if (pressed.modifiers() & ~Qt::KeypadModifier) return false;
    switch (pressed.key()) {
    case Qt::Key_Left:
    // Returning true keeps the key from the button, whose own arrow handling in an exclusive group
    // would also change the checked tab.
    case Qt::Key_Up: walk(*button, -1); return true;
    case Qt::Key_Right:
    case Qt::Key_Down: walk(*button, 1); return true;
    // Space opens it too, as every button does.
    case Qt::Key_Return:
    // click() takes the same way as the mouse, through idClicked to select().
    case Qt::Key_Enter: button->click(); return true;
    default: return false;
    }
}

void SettingsTabs::keyPressEvent(QKeyEvent* event) {
    // Reaches the window only when the control with the focus had no use for it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QWidget* SettingsTabs::pane(Tab tab) const { return panes_->widget(static_cast<int>(tab)); }

QToolButton* SettingsTabs::button(Tab tab) const {
    // The cast holds because the constructor puts nothing but QToolButtons into the group.
    return static_cast<QToolButton*>(buttons_->button(static_cast<int>(tab)));
}

QSize SettingsTabs::contentSize() const { return panes_->currentWidget()->size(); }

QString SettingsTabs::name(Tab tab) { return QString::fromUtf8(lookOf(tab).name); }

}  // namespace tarvi
