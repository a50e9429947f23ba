#pragma once

#include <QWidget>

#include <array>
#include <functional>

#include "app/Settings/CaptionFonts.h"
#include "app/Settings/GeneralPane.h"

class QAbstractButton;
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
//
// By keys as a tab widget: the bar is one stop of Tab, the arrows walk its buttons and Space or
// Return opens the pane of the one with the focus; Ctrl+PageDown or Ctrl+Tab opens the next pane,
// Ctrl+PageUp or Ctrl+Shift+Tab the one before (round the ends); Escape closes the window.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Moves the window the least that keeps it whole on its screen.
    void keepOnScreen();
    // Opens the pane that many places after the chosen one, round the ends.
    void step(int by);
    // Moves the focus to the button that many places after the given one, stopping at the ends.
    void walk(QAbstractButton& from, int by);

    Tab tab_ = Tab::general;
    QWidget* bar_ = nullptr;
    QButtonGroup* buttons_ = nullptr;
    QStackedWidget* panes_ = nullptr;
};

}  // namespace tarvi
