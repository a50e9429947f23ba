#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <vector>

#include "app/Support/SettingsWorld.h"
#include "support/ScopedEnvironment.h"

namespace tarvi {

// The settings panes in a private world (SettingsWorld) under a private home, with no key in the
// environment, and ways to read what they show.
class SettingsFixture : public testing::Test, public SettingsWorld {
protected:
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

    // The home and the runtime folder are private too: Claude Desktop's config and the
    // assistant's token are looked for there.
    ScopedEnvironment home{"HOME", (folder.path() / "home").string()};
    ScopedEnvironment runtime{"XDG_RUNTIME_DIR", (folder.path() / "run").string()};
    ScopedEnvironment config{"XDG_CONFIG_HOME", (folder.path() / "config").string()};
    ScopedEnvironment noKey{"OPENROUTER_API_KEY", std::nullopt};
};

}  // namespace tarvi
