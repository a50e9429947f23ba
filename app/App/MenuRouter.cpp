#include "app/App/MenuRouter.h"

#include <optional>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

#include "app/App/Menus.h"
#include "app/App/Updater.h"
#include "app/Editor/Editor.h"
#include "app/Editor/Keys.h"
#include "app/Window/ProjectController.h"
#include "app/Window/ProjectWindowController.h"
#include "app/Window/TextInput.h"
#include "app/Window/WindowOrder.h"

namespace tarvi {

namespace {

// The widget whose text the edit items act on: a spin or combo box edits through its line edit.
QWidget* textTarget(QWidget* focused) {
    if (!TextInput::takesText(focused)) return nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(focused)) return combo->lineEdit();
    if (qobject_cast<QLineEdit*>(focused) || qobject_cast<QTextEdit*>(focused) || qobject_cast<QPlainTextEdit*>(focused))
        return focused;
    return focused->findChild<QLineEdit*>();
}

// The focused text field or view: cut, copy, paste and select all.
class TextResponder final : public MenuResponder {
public:
    explicit TextResponder(QWidget& target) : target_(target) {}

    bool answers(MenuAction action) const override {
        return action == MenuAction::cut || action == MenuAction::copy || action == MenuAction::paste ||
               action == MenuAction::selectAll;
    }
    bool validateMenuItem(QAction& item) override {
        switch (*actionOf(item)) {
        case MenuAction::cut: return selection() && !readOnly();
        case MenuAction::copy: return selection();
        case MenuAction::paste: return !readOnly();
        default: return true;
        }
    }
    void perform(const QAction& item) override {
        // The four actions are named after the text widgets' own slots.
        const std::string_view slot = rawValue(*actionOf(item));
        QMetaObject::invokeMethod(&target_, std::string(slot).c_str());
    }

private:
    bool selection() const {
        if (auto* line = qobject_cast<QLineEdit*>(&target_)) return line->hasSelectedText();
        if (auto* text = qobject_cast<QTextEdit*>(&target_)) return text->textCursor().hasSelection();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(&target_)) return plain->textCursor().hasSelection();
        return false;
    }
    bool readOnly() const {
        if (auto* line = qobject_cast<QLineEdit*>(&target_)) return line->isReadOnly();
        if (auto* text = qobject_cast<QTextEdit*>(&target_)) return text->isReadOnly();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(&target_)) return plain->isReadOnly();
        return true;
    }

    QWidget& target_;
};

// The active project window's document.
class DocumentResponder final : public MenuResponder {
public:
    DocumentResponder(ProjectDocument& document, ProjectController& controller)
        : document_(document), controller_(controller) {}

    bool answers(MenuAction action) const override {
        return action == MenuAction::duplicateDocument || action == MenuAction::showInFiles;
    }
    bool validateMenuItem(QAction&) override { return true; }
    void perform(const QAction& item) override {
        if (actionOf(item) == MenuAction::duplicateDocument)
            controller_.duplicate(document_);
        else
            document_.showInFiles();
    }

private:
    ProjectDocument& document_;
    ProjectController& controller_;
};

// The active window itself, whatever it shows.
class WindowResponder final : public MenuResponder {
public:
    explicit WindowResponder(QWidget& window) : window_(window) {}

    bool answers(MenuAction action) const override {
        return action == MenuAction::close || action == MenuAction::minimize || action == MenuAction::zoom;
    }
    bool validateMenuItem(QAction&) override { return true; }
    void perform(const QAction& item) override {
        switch (*actionOf(item)) {
        case MenuAction::close: window_.close(); break;
        case MenuAction::minimize: window_.showMinimized(); break;
        default: window_.isMaximized() ? window_.showNormal() : window_.showMaximized(); break;
        }
    }

private:
    QWidget& window_;
};

}  // namespace

// The application: about, hiding and showing its windows, quitting.
class MenuRouter::ApplicationResponder final : public MenuResponder {
public:
    explicit ApplicationResponder(MenuRouter::Services& services) : services_(services) {}

    bool answers(MenuAction action) const override {
        switch (action) {
        case MenuAction::about:
        case MenuAction::hide:
        case MenuAction::hideOthers:
        case MenuAction::showAll:
        case MenuAction::quit:
        case MenuAction::bringAllToFront: return true;
        default: return false;
        }
    }
    bool validateMenuItem(QAction& item) override {
        // Other applications are not Tarvi's to hide.
        return actionOf(item) != MenuAction::hideOthers;
    }
    void perform(const QAction& item) override {
        switch (*actionOf(item)) {
        case MenuAction::about: about(); break;
        case MenuAction::hide:
            for (QWidget* window : WindowOrder::visible()) window->showMinimized();
            break;
        case MenuAction::showAll:
            for (QWidget* window : WindowOrder::visible())
                window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            break;
        case MenuAction::quit: services_.quit(); break;
        case MenuAction::bringAllToFront: bringAllToFront(); break;
        default: break;
        }
    }

private:
    static void about() {
        auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("About Tarvi"),
                                    QStringLiteral("Tarvi\nVersion %1").arg(QApplication::applicationVersion()),
                                    QMessageBox::Ok, QApplication::activeWindow());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    // Every project window forward, the active one staying in front.
    void bringAllToFront() {
        QWidget* active = QApplication::activeWindow();
        for (ProjectDocument* document : services_.controller.documents())
            if (&document->window() != active) document->window().raise();
        if (active) active->raise();
    }

    MenuRouter::Services& services_;
};

// The application's delegate: updates and settings.
class MenuRouter::DelegateResponder final : public MenuResponder {
public:
    bool answers(MenuAction action) const override { return action == MenuAction::checkForUpdates; }
    bool validateMenuItem(QAction&) override { return true; }
    void perform(const QAction&) override { Updater::controller().checkForUpdates(QApplication::activeWindow()); }
};

// The document controller: new and open projects, the recent list.
class MenuRouter::ControllerResponder final : public MenuResponder {
public:
    explicit ControllerResponder(ProjectController& controller) : controller_(controller) {}

    bool answers(MenuAction action) const override {
        return action == MenuAction::newDocument || action == MenuAction::openDocument ||
               action == MenuAction::clearRecentDocuments;
    }
    bool validateMenuItem(QAction& item) override {
        return actionOf(item) != MenuAction::clearRecentDocuments || !controller_.recents().empty();
    }
    void perform(const QAction& item) override {
        switch (*actionOf(item)) {
        case MenuAction::newDocument: controller_.newDocument(); break;
        case MenuAction::openDocument: controller_.openDocument(); break;
        default: controller_.clearRecents(); break;
        }
    }

private:
    ProjectController& controller_;
};

// The links for one active window, in the order they are asked.
class MenuRouter::Chain {
public:
    Chain(MenuRouter& router, QWidget* active) {
        if (!active) {
            addFixed(router);
            return;
        }
        if (QWidget* target = textTarget(active->focusWidget())) links_.push_back(&text_.emplace(*target));
        if (auto* project = qobject_cast<ProjectWindowController*>(active)) {
            links_.push_back(project);
            for (ProjectDocument* document : router.services_.controller.documents())
                if (&document->window() == project)
                    links_.push_back(&document_.emplace(*document, router.services_.controller));
        }
        links_.push_back(&window_.emplace(*active));
        addFixed(router);
    }
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

    // The first link that answers the action; null when none does.
    MenuResponder* answering(MenuAction action) const {
        for (MenuResponder* link : links_)
            if (link->answers(action)) return link;
        return nullptr;
    }

private:
    void addFixed(MenuRouter& router) {
        links_.push_back(router.application_.get());
        links_.push_back(router.delegate_.get());
        links_.push_back(router.controllerResponder_.get());
    }

    std::optional<TextResponder> text_;
    std::optional<DocumentResponder> document_;
    std::optional<WindowResponder> window_;
    std::vector<MenuResponder*> links_;
};

namespace {

// Every item of the menu and its submenus.
void collect(QMenu& menu, std::vector<QAction*>& items) {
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
      application_(std::make_unique<ApplicationResponder>(services_)),
      delegate_(std::make_unique<DelegateResponder>()),
      controllerResponder_(std::make_unique<ControllerResponder>(services_.controller)) {
    for (const auto& menu : menus_) {
        collect(*menu, items_);
        connect(menu.get(), &QMenu::aboutToShow, this, [this] { validate(); });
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
        if (action == MenuAction::newDocument || action == MenuAction::openDocument ||
            action == MenuAction::showSettings || action == MenuAction::quit)
            everywhere_.push_back(item);
    }
    connect(qApp, &QApplication::focusChanged, this, [this] { validate(); });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        reachEverywhere(QApplication::activeWindow());
        validate();
    });
    connect(&Keys::shared(), &Keys::bindingsChanged, this, [this] { validate(); });
    connect(&services_.controller, &ProjectController::windowShown, this, &MenuRouter::dressAll);
    dressAll();
}

MenuRouter::~MenuRouter() = default;

void MenuRouter::dressAll() {
    for (ProjectDocument* document : services_.controller.documents()) dress(document->window());
}

void MenuRouter::dress(ProjectWindowController& window) {
    QLayout* layout = window.layout();
    if (!layout || layout->menuBar()) return;
    auto* bar = new QMenuBar(&window);
    for (const auto& menu : menus_) bar->addMenu(menu.get());
    layout->setMenuBar(bar);

    Editor& editor = *window.editor();
    const auto follow = [this] { validate(); };
    for (const auto signal : {&Editor::projectChanged, &Editor::historyChanged, &Editor::missingChanged,
                              &Editor::heldChanged, &Editor::openVideoChanged, &Editor::switchesChanged})
        connect(&editor, signal, this, follow);
    connect(&editor.work(), &Work::labelChanged, this, follow);
    connect(&editor.source(), &Playback::sourceChanged, this, follow);
    validate();
}

void MenuRouter::reachEverywhere(QWidget* window) {
    if (!window || qobject_cast<ProjectWindowController*>(window) || qobject_cast<QDialog*>(window)) return;
    const QList<QAction*> has = window->actions();
    for (QAction* item : everywhere_)
        if (!has.contains(item)) window->addAction(item);
}

void MenuRouter::listRecents(QMenu& recent) {
    const QList<QAction*> before = recent.actions();
    QAction* clear = nullptr;
    for (QAction* item : before) {
        if (MenuResponder::actionOf(*item) == MenuAction::clearRecentDocuments) {
            clear = item;
            continue;
        }
        recent.removeAction(item);
        if (item->parent() == &recent) item->deleteLater();
    }
    if (!clear) return;
    const std::vector<Path> packages = services_.controller.recents();
    for (const Path& package : packages) {
        auto* item = new QAction(QString::fromStdString(package.stem().string()), &recent);
        item->setToolTip(QString::fromStdString(package.string()));
        connect(item, &QAction::triggered, this, [this, package] { services_.controller.openReporting(package); });
        recent.insertAction(clear, item);
    }
    if (!packages.empty()) recent.insertSeparator(clear);
}

void MenuRouter::validate() { validate(QApplication::activeWindow()); }

void MenuRouter::validate(QWidget* active) {
    const Chain chain(*this, active);
    for (QAction* item : items_) {
        MenuResponder* link = chain.answering(*MenuResponder::actionOf(*item));
        item->setEnabled(link && link->validateMenuItem(*item));
    }
}

void MenuRouter::trigger(QAction& item) {
    const auto action = MenuResponder::actionOf(item);
    if (!action) return;
    {
        const Chain chain(*this, QApplication::activeWindow());
        if (MenuResponder* link = chain.answering(*action); link && link->validateMenuItem(item)) link->perform(item);
    }
    validate();
}

}  // namespace tarvi
