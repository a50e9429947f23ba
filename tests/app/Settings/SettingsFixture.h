#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "app/Editor/Keys.h"
#include "app/MCP/MCPHost.h"
#include "app/Settings/Preferences.h"
#include "app/Settings/SettingsTabs.h"
#include "app/Settings/SymbolLabel.h"
#include "app/Support/FakeClock.h"
#include "app/Support/FakeKeyStore.h"
#include "platform/system/Defaults.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

namespace tarvi {

// The settings panes over a private home, private user defaults, a key store in memory, a host
// on a port of the system's choosing and a made-up list of installed fonts.
class SettingsFixture : public testing::Test {
protected:
    SettingsServices services() {
        return SettingsServices{
            .preferences = preferences,
            .keyStore = keyStore,
            .host = host,
            .keys = keys,
            .fontFamilies = [this] { return families; },
            .chooseFolder = [this](QWidget*, const QString& start) {
                startedIn.push_back(start);
                return chosenFolder;
            },
            .beep = [this] { ++beeps; },
        };
    }

    // The texts a person can read in `root` now: labels, buttons and symbol labels that are shown.
    static std::vector<QString> shownTexts(const QWidget& root) {
        std::vector<QString> texts;
        for (const QLabel* label : root.findChildren<QLabel*>())
            if (label->isVisibleTo(&root) && !label->text().isEmpty()) texts.push_back(label->text());
        for (const QAbstractButton* button : root.findChildren<QAbstractButton*>())
            if (button->isVisibleTo(&root) && !button->text().isEmpty()) texts.push_back(button->text());
        return texts;
    }
    static bool shows(const QWidget& root, const QString& text) {
        for (const QString& shown : shownTexts(root))
            if (shown == text) return true;
        return false;
    }

    // The shown widget of that type whose text (or accessible name) is `text`; null when none.
    template <typename Widget>
    static Widget* find(const QWidget& root, const QString& text) {
        for (Widget* widget : root.findChildren<Widget*>()) {
            if (!widget->isVisibleTo(&root)) continue;
            if (widget->accessibleName() == text) return widget;
            if constexpr (requires { widget->text(); })
                if (widget->text() == text) return widget;
        }
        return nullptr;
    }

    TemporaryFolder folder;
    ScopedEnvironment home{"HOME", (folder.path() / "home").string()};
    ScopedEnvironment runtime{"XDG_RUNTIME_DIR", (folder.path() / "run").string()};
    ScopedEnvironment config{"XDG_CONFIG_HOME", (folder.path() / "config").string()};
    ScopedEnvironment noKey{"OPENROUTER_API_KEY", std::nullopt};
    Defaults defaults{folder.path() / "defaults.json"};
    Preferences preferences{defaults};
    FakeKeyStore keyStore;
    FakeClock clock;
    MCPHost host{0, folder.path() / "token", clock, preferences, [] { return nullptr; }};
    Keys keys{preferences};
    std::vector<std::string> families{"DejaVu Sans", "DejaVu Serif", ".Hidden UI", "Noto Sans Thai"};
    std::optional<QString> chosenFolder;
    std::vector<QString> startedIn;
    int beeps = 0;
};

}  // namespace tarvi
