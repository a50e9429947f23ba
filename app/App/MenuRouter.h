#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QMenu>
#include <QObject>

#include "app/App/FocusReturn.h"
#include "app/App/MenuResponders.h"

class QWidget;

namespace tarvi {

class ProjectController;
class ProjectWindowController;
class UiPort;

// Stands in for the responder chain of the one menu bar: a chosen item's action goes to the
// first link that answers it — the focused text field (cut, copy, paste, select all), the active
// project window, its document, the active window itself, the application, the application's
// delegate, the document controller. An item no link answers is disabled; otherwise its link
// decides enabling, title and check mark. That is decided again whenever a menu opens, the
// active window or its focus changes, or its editor changes: the toolkit never fires the
// shortcut of a disabled item, so a stale state would block a key.
//
// Project windows show a bar over the shared menus (F10 opens its first menu); other windows show none but take the
// shortcuts of New Project…, Open…, Close, Settings… and Quit; dialogs take Quit alone. Main thread
// only.
class MenuRouter : public QObject {
    Q_OBJECT
public:
    struct Services {
        ProjectController& controller;
        // How the items that belong to no window reach the person (Settings…).
        UiPort& ui;
        // Ends the application.
        std::function<void()> quit;
    };

    explicit MenuRouter(Services services, QObject* parent = nullptr);
    ~MenuRouter() override;

    const std::vector<std::unique_ptr<QMenu>>& menus() const { return menus_; }

    // Gives the window its bar and follows its editor; once per window.
    void dress(ProjectWindowController& window);
    // Enables, titles and checks every item for the active window (or the one given).
    void validate();
    void validate(QWidget* active);
    // Carries out the item's action for the active window, when a link answers it and it is
    // enabled now.
    void trigger(QAction& item);

private:
    class Chain;

    void dressAll();
    // Lets a window without a bar take the shortcuts that work everywhere.
    void reachEverywhere(QWidget* window);
    void listRecents(QMenu& recent);
    // The Window menu's last own item (Bring All to Front); null in the other menus.
    static QAction* endOfWindowItems(const QMenu& menu);
    // Lists the open project windows at the end of the Window menu, the active one checked: the
    // desktop adds no such list, as some platforms do.
    void listWindows(QMenu& menu);

    Services services_;
    std::vector<std::unique_ptr<QMenu>> menus_;
    std::vector<QAction*> items_;       // every item with an action, submenus' included
    std::vector<QAction*> everywhere_;  // the shortcuts of windows without a bar
    MenuResponders::Application application_;
    MenuResponders::Delegate delegate_;
    MenuResponders::Controller documentController_;
    // Shortcuts reach only the active window: one always is while a window of ours is shown.
    FocusReturn focusReturn_;
};

}  // namespace tarvi
