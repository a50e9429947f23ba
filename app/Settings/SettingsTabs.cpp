#include "app/Settings/SettingsTabs.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Settings/AIPane.h"
#include "app/Settings/EditorPane.h"
#include "app/Settings/KeysPane.h"
#include "app/Settings/MCPPane.h"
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
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumWidth(58);
        buttons_->addButton(button, static_cast<int>(tab));
        row->addWidget(button);
    }
    row->addStretch(1);
    column->addWidget(bar_);

    panes_ = new QStackedWidget;
    panes_->addWidget(new GeneralPane(services.preferences, std::move(services.chooseFolder)));
    panes_->addWidget(new EditorPane(services.preferences, std::move(services.fontFamilies)));
    panes_->addWidget(new AIPane(services.preferences, services.keyStore));
    panes_->addWidget(new MCPPane(services.preferences, services.host));
    panes_->addWidget(new KeysPane(services.keys, services.preferences, std::move(services.beep)));
    column->addWidget(panes_);

    connect(buttons_, &QButtonGroup::idClicked, this, [this](int id) { select(static_cast<Tab>(id)); });
    select(Tab::general);
}

void SettingsTabs::select(Tab tab) {
    tab_ = tab;
    buttons_->button(static_cast<int>(tab))->setChecked(true);
    panes_->setCurrentIndex(static_cast<int>(tab));
    setWindowTitle(name(tab));
    setFixedSize(pane(tab)->width(), barHeight + pane(tab)->height());
}

QWidget* SettingsTabs::pane(Tab tab) const { return panes_->widget(static_cast<int>(tab)); }

QToolButton* SettingsTabs::button(Tab tab) const {
    return static_cast<QToolButton*>(buttons_->button(static_cast<int>(tab)));
}

QSize SettingsTabs::contentSize() const { return panes_->currentWidget()->size(); }

QString SettingsTabs::name(Tab tab) { return QString::fromUtf8(lookOf(tab).name); }

}  // namespace tarvi
