/*
 * Connects one shared set of menus to whatever window is active. Both validating and triggering
 * build a short-lived Chain for that window and ask its links in order, so the same item can act
 * on a text field, a project or the application. The constructor collects the items and subscribes
 * to changes of focus, key bindings and shown windows; dress() gives each project window a menu
 * bar and subscribes to its editor. The recent projects and the open windows are listed anew
 * whenever their menu is about to show.
 */
#include "app/App/MenuRouter.h"

#include <optional>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>

#include "app/App/MenuTitles.h"
#include "app/App/Menus.h"
#include "app/Editor/Editor.h"
#include "app/Editor/Keys.h"
#include "app/Window/ProjectController.h"
#include "app/Window/ProjectWindowController.h"

namespace tarvi {

// The links for one active window, in the order they are asked.
class MenuRouter::Chain {
public:
    // Goes from the most specific link to the most general, since the first that answers wins.
    // Without an active window only the three application-wide links remain, so new, open and quit
    // still have a receiver.
    Chain(MenuRouter& router, QWidget* active) {
        if (active) addWindow(router.services_.controller, *active);
        links_.push_back(&router.application_);
        links_.push_back(&router.delegate_);
        links_.push_back(&router.documentController_);
    }
    // links_ points into this object's own optionals, so a copy would refer to the links of the
    // chain it was copied from.
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

    // The first link that answers the action; null when none does.
    MenuResponder* answering(MenuAction action) const {
        for (MenuResponder* link : links_)
            if (link->answers(action)) return link;
        return nullptr;
    }

private:
    // The focused text comes before the project window, so that copy in a text field acts on its
    // text even if the window answers copy too. The plain window link comes last and serves
    // windows of other kinds as well.
    void addWindow(ProjectController& controller, QWidget& active) {
        if (QWidget* target = MenuResponders::Text::target(active.focusWidget()))
            links_.push_back(&text_.emplace(*target));
        if (auto* project = qobject_cast<ProjectWindowController*>(&active)) {
            links_.push_back(project);
            // A project window has no Document link until the controller lists a document with
            // that window.
            for (ProjectDocument* document : controller.documents())
                if (&document->window() == project) links_.push_back(&document_.emplace(*document, controller));
        }
        links_.push_back(&window_.emplace(active));
    }

    // The optionals give the links storage inside the chain: emplace builds each in place, and its
    // address stays valid while the chain lives.
    std::optional<MenuResponders::Text> text_;
    std::optional<MenuResponders::Document> document_;
    std::optional<MenuResponders::Window> window_;
    std::vector<MenuResponder*> links_;
};

namespace {

// Every item of the menu and its submenus.
void collect(QMenu& menu, std::vector<QAction*>& items) {
    // Goes depth first into submenus. An item without an action, such as a separator, is left out,
    // which is why later code can dereference actionOf for the items collected here.
    for (QAction* item : menu.actions()) {
        if (QMenu* sub = item->menu()) collect(*sub, items);
        if (MenuResponder::actionOf(*item)) items.push_back(item);
    }
}

}  // namespace

MenuRouter::MenuRouter(Services services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      menus_(Menus::main()),
      application_(services_.controller, services_.quit),
      delegate_(services_.ui),
      documentController_(services_.controller) {
    // These connections are made once per menu, not per window, because the bars share the menus.
    for (const auto& menu : menus_) {
        collect(*menu, items_);
        connect(menu.get(), &QMenu::aboutToShow, this, [this] { validate(); });
        if (endOfWindowItems(*menu))
            connect(menu.get(), &QMenu::aboutToShow, this, [this, menu = menu.get()] { listWindows(*menu); });
        for (QMenu* sub : menu->findChildren<QMenu*>()) {
            connect(sub, &QMenu::aboutToShow, this, [this, sub] {
                listRecents(*sub);
                validate();
            });
        }
    }
    for (QAction* item : items_) {
        connect(item, &QAction::triggered, this, [this, item] { trigger(*item); });
        const auto action = *MenuResponder::actionOf(*item);
        // Commands that must also work from windows without the menu bar, such as a settings
        // window; reachEverywhere() adds them there.
        if (action == MenuAction::newDocument || action == MenuAction::openDocument || action == MenuAction::close ||
            action == MenuAction::showSettings || action == MenuAction::quit)
            everywhere_.push_back(item);
    }
    // Moving the focus within a window can add or remove the Text link, which changes what cut,
    // copy and paste may do.
    connect(qApp, &QApplication::focusChanged, this, [this] { validate(); });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        // Windows get the shared shortcuts when they are first focused, so they need no
        // registration of their own.
        reachEverywhere(QApplication::activeWindow());
        validate();
    });
    connect(&Keys::shared(), &Keys::bindingsChanged, this, [this] { validate(); });
    connect(&services_.controller, &ProjectController::windowShown, this, &MenuRouter::dressAll);
    // Covers the windows that were already open before the signal was connected.
    dressAll();
}

MenuRouter::~MenuRouter() = default;

void MenuRouter::dressAll() {
    for (ProjectDocument* document : services_.controller.documents()) dress(document->window());
}

void MenuRouter::dress(ProjectWindowController& window) {
    QLayout* layout = window.layout();
    // An existing bar marks a window as done, so dressAll() can run again for every shown window
    // without adding a second bar or connecting twice.
    if (!layout || layout->menuBar()) return;
    auto* bar = new QMenuBar(&window);
    // Every bar shows the same QMenu objects, so an item's enabled state is shared and has to be
    // recomputed when another window becomes active.
    for (const auto& menu : menus_) bar->addMenu(menu.get());
    layout->setMenuBar(bar);
    // F10 opens the first menu, from where the arrows reach every item.
    auto* firstMenu = new QAction(bar);
    // The action belongs to the bar but is added to the window, so the shortcut works wherever the
    // focus is inside it.
    firstMenu->setShortcut(Qt::Key_F10);
    window.addAction(firstMenu);
    connect(firstMenu, &QAction::triggered, bar, [bar] {
        if (bar->actions().isEmpty()) return;
        QAction* first = bar->actions().front();
        bar->setActiveAction(first);
        // On its first item, as when a menu is opened with Alt and its letter.
        if (QMenu* menu = first->menu())
            for (QAction* item : menu->actions())
                if (item->isEnabled() && item->isVisible() && !item->isSeparator()) {
                    menu->setActiveAction(item);
                    break;
                }
    });

    Editor& editor = *window.editor();
    // The router is the receiver of these connections, so they end with it or with the editor,
    // whichever goes first.
    const auto follow = [this] { validate(); };
    for (const auto signal : {&Editor::projectChanged, &Editor::historyChanged, &Editor::missingChanged,
                              &Editor::heldChanged, &Editor::openVideoChanged, &Editor::switchesChanged})
        connect(&editor, signal, this, follow);
    connect(&editor.work(), &Work::labelChanged, this, follow);
    connect(&editor.source(), &Playback::sourceChanged, this, follow);
    validate();
}

void MenuRouter::reachEverywhere(QWidget* window) {
    // Project windows already reach these shortcuts through their menu bar.
    if (!window || qobject_cast<ProjectWindowController*>(window)) return;
    // A dialog blocks the bar of the window it stands over; of the shortcuts that work
    // everywhere, only quitting reaches past it.
    const bool dialog = qobject_cast<QDialog*>(window) != nullptr;
    // This runs on each change of the focused window, so items added earlier are skipped.
    const QList<QAction*> has = window->actions();
    for (QAction* item : everywhere_)
        if (!has.contains(item) && (!dialog || MenuResponder::actionOf(*item) == MenuAction::quit))
            window->addAction(item);
}

void MenuRouter::listRecents(QMenu& recent) {
    // A copy of the list, because the loop removes actions from the menu it walks.
    const QList<QAction*> before = recent.actions();
    QAction* clear = nullptr;
    for (QAction* item : before) {
        if (MenuResponder::actionOf(*item) == MenuAction::clearRecentDocuments) {
            clear = item;
            continue;
        }
        recent.removeAction(item);
        // Only items made for this menu are deleted, and not until control returns to the event
        // loop.
        if (item->parent() == &recent) item->deleteLater();
    }
    if (!clear) return;
    const std::vector<Path> packages = services_.controller.recents();
    int position = 0;
    for (const Path& package : packages) {
        // Numbers start at 1. The title shows the file name without its last extension, so
        // "/work/Trip.ext" is listed as "Trip", and the tooltip tells apart packages of the same
        // name.
        auto* item =
            new QAction(MenuTitles::numbered(++position, QString::fromStdString(package.stem().string())), &recent);
        item->setToolTip(QString::fromStdString(package.string()));
        connect(item, &QAction::triggered, this, [this, package] { services_.controller.openReporting(package); });
        // Inserting each one in front of the clear item keeps the order in which the controller
        // gave them.
        recent.insertAction(clear, item);
    }
    if (!packages.empty()) recent.insertSeparator(clear);
}

QAction* MenuRouter::endOfWindowItems(const QMenu& menu) {
    for (QAction* item : menu.actions())
        if (MenuResponder::actionOf(*item) == MenuAction::bringAllToFront) return item;
    return nullptr;
}

void MenuRouter::listWindows(QMenu& menu) {
    // What follows the menu's own items is the list as it was last shown: made anew.
    const QList<QAction*> items = menu.actions();
    // With the marker at index 3, own is 4 and the items from index 4 on are dropped. The marker
    // has to be present: indexOf would give -1 and the whole menu would be cleared, so the
    // constructor connects this only for a menu that has it.
    const qsizetype own = items.indexOf(endOfWindowItems(menu)) + 1;
    for (QAction* item : items.mid(own)) {
        menu.removeAction(item);
        if (item->parent() == &menu) item->deleteLater();
    }
    const std::vector<ProjectDocument*>& documents = services_.controller.documents();
    if (documents.empty()) return;
    menu.addSeparator();
    const QWidget* active = QApplication::activeWindow();
    int position = 0;
    for (ProjectDocument* document : documents) {
        auto* item = new QAction(MenuTitles::numbered(++position, document->title()), &menu);
        item->setCheckable(true);
        item->setChecked(&document->window() == active);
        // The window may be destroyed while its item is still in the menu; the QPointer then reads
        // as null and the click does nothing.
        connect(item, &QAction::triggered, this, [window = QPointer<QWidget>(&document->window())] {
            if (!window) return;
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            window->raise();
            window->activateWindow();
        });
        menu.addAction(item);
    }
}

void MenuRouter::validate() { validate(QApplication::activeWindow()); }

void MenuRouter::validate(QWidget* active) {
    // One chain serves the whole pass, so all items are judged against the same window and focus.
    const Chain chain(*this, active);
    for (QAction* item : items_) {
        MenuResponder* link = chain.answering(*MenuResponder::actionOf(*item));
        // An action nobody answers is disabled without validation being asked; validateMenuItem()
        // may also change the title and check mark.
        item->setEnabled(link && link->validateMenuItem(*item));
    }
}

void MenuRouter::trigger(QAction& item) {
    const auto action = MenuResponder::actionOf(item);
    if (!action) return;
    {
        // The link is found and validated again, because the state may have changed since the item
        // was last enabled. The chain ends with this block, and validate() then builds a new one
        // for the window that is active after the action.
        const Chain chain(*this, QApplication::activeWindow());
        if (MenuResponder* link = chain.answering(*action); link && link->validateMenuItem(item)) link->perform(item);
    }
    validate();
}

}  // namespace tarvi
