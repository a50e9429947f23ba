#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "app/Editor/Keys.h"
#include "app/Editor/Preferences.h"
#include "app/MCP/MCPHost.h"
#include "app/Settings/SettingsTabs.h"
#include "app/Support/FakeClock.h"
#include "app/Support/FakeKeyStore.h"
#include "platform/system/Defaults.h"
#include "support/TemporaryFolder.h"

namespace tarvi {

// What the settings panes work on, all private: user defaults in a folder of their own, a key
// store in memory, a host on a port of the system's choosing (not listening until started), a
// made-up list of installed fonts, a folder chooser that answers what it is told and a counted beep.
struct SettingsWorld {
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

    TemporaryFolder folder;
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
