#pragma once

#include <optional>

#include "app/App/MenuAction.h"

class QAction;

namespace tarvi {

// One link of the chain a menu item's action travels: the first link that answers the action
// validates the item and carries it out. Main thread only.
class MenuResponder {
public:
    // The item's action: its object name read as a MenuAction; none for items without one (a
    // submenu's item, a recent project).
    static std::optional<MenuAction> actionOf(const QAction& item);

    virtual bool answers(MenuAction action) const = 0;
    // Whether the item is enabled now; may also set its title and check mark. Only asked for
    // actions this link answers.
    virtual bool validateMenuItem(QAction& item) = 0;
    // Carries out the item's action; only asked for actions this link answers.
    virtual void perform(const QAction& item) = 0;

protected:
    ~MenuResponder() = default;
};

}  // namespace tarvi
