#pragma once

#include <functional>

#include "app/App/MenuResponder.h"

class QWidget;

namespace tarvi {

class ProjectController;
class ProjectDocument;
class UiPort;

// The links of the menu's chain besides the project window itself.
namespace MenuResponders {

// The focused text field or view: cut, copy, paste and select all.
class Text final : public MenuResponder {
public:
    // The widget whose text the items act on, for the focused widget; null when it takes no text.
    static QWidget* target(QWidget* focused);

    explicit Text(QWidget& target) : target_(target) {}
    bool answers(MenuAction action) const override;
    bool validateMenuItem(QAction& item) override;
    void perform(const QAction& item) override;

private:
    bool selection() const;
    bool readOnly() const;

    QWidget& target_;
};

// The active project window's document: duplicating, renaming and moving its package, showing
// it in the file manager.
class Document final : public MenuResponder {
public:
    Document(ProjectDocument& document, ProjectController& controller) : document_(document), controller_(controller) {}
    bool answers(MenuAction action) const override;
    bool validateMenuItem(QAction&) override { return true; }
    void perform(const QAction& item) override;

private:
    ProjectDocument& document_;
    ProjectController& controller_;
};

// The active window itself, whatever it shows: closing, minimising, zooming.
class Window final : public MenuResponder {
public:
    explicit Window(QWidget& window) : window_(window) {}
    bool answers(MenuAction action) const override;
    bool validateMenuItem(QAction&) override { return true; }
    void perform(const QAction& item) override;

private:
    QWidget& window_;
};

// The application: about, hiding and showing its windows, bringing them forward, quitting.
class Application final : public MenuResponder {
public:
    Application(ProjectController& controller, std::function<void()> quit)
        : controller_(controller), quit_(std::move(quit)) {}
    bool answers(MenuAction action) const override;
    bool validateMenuItem(QAction& item) override;
    void perform(const QAction& item) override;

private:
    void bringAllToFront();

    ProjectController& controller_;
    std::function<void()> quit_;
};

// The application's delegate: the settings window, asked of the application's UiPort, and
// checking for updates.
class Delegate final : public MenuResponder {
public:
    explicit Delegate(UiPort& ui) : ui_(ui) {}
    bool answers(MenuAction action) const override;
    bool validateMenuItem(QAction&) override { return true; }
    void perform(const QAction& item) override;

private:
    UiPort& ui_;
};

// The document controller: new and open projects, the recent list.
class Controller final : public MenuResponder {
public:
    explicit Controller(ProjectController& controller) : controller_(controller) {}
    bool answers(MenuAction action) const override;
    bool validateMenuItem(QAction& item) override;
    void perform(const QAction& item) override;

private:
    ProjectController& controller_;
};

}  // namespace MenuResponders

}  // namespace tarvi
