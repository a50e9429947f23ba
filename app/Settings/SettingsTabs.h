#pragma once

#include <QWidget>

#include <array>
#include <functional>

#include "app/Settings/CaptionFonts.h"
#include "app/Settings/GeneralPane.h"

class QButtonGroup;
class QStackedWidget;
class QToolButton;

namespace tarvi {

class KeyStore;
class Keys;
class MCPHost;
class Preferences;

// What the settings panes read and change.
struct SettingsServices {
    Preferences& preferences;
    KeyStore& keyStore;
    MCPHost& host;
    Keys& keys;
    CaptionFonts::Families fontFamilies;
    GeneralPane::FolderChooser chooseFolder;
    std::function<void()> beep;
};

// The settings window's content: a bar of five tabs (General, Editor, AI, MCP, Keys), each an
// icon over its name, above the chosen pane. The window takes the chosen pane's fixed size and its
// name as the title; it can be closed, not resized. Main thread only.
class SettingsTabs : public QWidget {
    Q_OBJECT
public:
    enum class Tab { general, editor, ai, mcp, keys };
    static constexpr std::array tabs{Tab::general, Tab::editor, Tab::ai, Tab::mcp, Tab::keys};

    explicit SettingsTabs(SettingsServices services, QWidget* parent = nullptr);

    Tab tab() const { return tab_; }
    void select(Tab tab);

    QWidget* pane(Tab tab) const;
    QToolButton* button(Tab tab) const;
    // The size of the pane area (the window less its tab bar).
    QSize contentSize() const;

    static QString name(Tab tab);

private:
    Tab tab_ = Tab::general;
    QWidget* bar_ = nullptr;
    QButtonGroup* buttons_ = nullptr;
    QStackedWidget* panes_ = nullptr;
};

}  // namespace tarvi
