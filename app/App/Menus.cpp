/*
 * Builds a fresh set of menus at each call of main, with one function for each menu. A Builder
 * owns the menu being filled, appends entries in the order of the calls and gives the menu up in
 * done(). Items with an action are made by addItem, which writes the action's raw value as the
 * object name. That name, together with the data on command items, is what ties an item to its
 * work, as no signal is connected here.
 */
#include "app/App/Menus.h"

#include <QAction>
#include <QKeySequence>

#include "app/App/MenuAction.h"
#include "app/App/MenuTitles.h"
#include "app/Editor/Command.h"

namespace tarvi::Menus {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString text(std::string_view words) {
    return QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
}

// The menu owns the action, so the returned pointer serves for further setup and lasts no longer
// than the menu. When keys is left out it is an empty sequence, which gives the item no shortcut.
QAction* addItem(QMenu& menu, const QString& title, MenuAction action, const QKeySequence& keys = {}) {
    QAction* made = menu.addAction(title);
    made->setObjectName(text(rawValue(action)));
    made->setShortcut(keys);
    return made;
}

// Fills one menu, item by item in its order.
class Builder {
public:
    explicit Builder(const QString& title) : menu_(std::make_unique<QMenu>(title)) {}

    Builder& item(const QString& title, MenuAction action, const QKeySequence& keys = {}) {
        addItem(*menu_, title, action, keys);
        return *this;
    }
    // An item that can show a check mark.
    Builder& toggle(const QString& title, MenuAction action, const QKeySequence& keys = {}) {
        // This only allows a check mark; the item starts unchecked.
        addItem(*menu_, title, action, keys)->setCheckable(true);
        return *this;
    }
    Builder& command(Command command) {
        QAction* made = addItem(*menu_, MenuTitles::command(command), MenuAction::runCommand);
        // Command items share the runCommand action and with it one object name, so the data is
        // what tells them apart. A search by object name alone would stop at the first of them.
        made->setData(text(rawValue(command)));
        // Of the commands, only skimming and snapping can show a check mark. A further on-off
        // command has to join this test, or its item can show none.
        made->setCheckable(command == Command::skimming || command == Command::snapping);
        return *this;
    }
    Builder& separator() {
        menu_->addSeparator();
        return *this;
    }
    QMenu& menu() { return *menu_; }
    // Moves the pointer out and leaves menu_ null, so this is the last call on a builder: item(),
    // separator() or menu() afterwards would go through a null pointer.
    std::unique_ptr<QMenu> done() { return std::move(menu_); }

private:
    std::unique_ptr<QMenu> menu_;
};

QKeySequence ctrl(Qt::Key key) { return QKeySequence(Qt::CTRL | key); }
QKeySequence ctrlAlt(Qt::Key key) { return QKeySequence(Qt::CTRL | Qt::ALT | key); }
QKeySequence ctrlShift(Qt::Key key) { return QKeySequence(Qt::CTRL | Qt::SHIFT | key); }
// Qt::META is the Super or Windows key on Linux, not Alt.
QKeySequence ctrlMeta(Qt::Key key) { return QKeySequence(Qt::CTRL | Qt::META | key); }

std::unique_ptr<QMenu> app() {
    // The temporary builder lives until the end of the whole return expression, so the chain can
    // pass it along by reference, and done() takes the menu out before the builder goes.
    return Builder(QStringLiteral("&Tarvi"))
        .item(QStringLiteral("&About Tarvi"), MenuAction::about)
        .item(QStringLiteral("&Check for Updates…"), MenuAction::checkForUpdates)
        .separator()
        .item(QStringLiteral("&Settings…"), MenuAction::showSettings, ctrl(Qt::Key_Comma))
        .separator()
        .item(QStringLiteral("&Hide Tarvi"), MenuAction::hide, ctrl(Qt::Key_H))
        .item(QStringLiteral("Hide &Others"), MenuAction::hideOthers, ctrlAlt(Qt::Key_H))
        .item(QStringLiteral("Sho&w All"), MenuAction::showAll)
        .separator()
        .item(QStringLiteral("&Quit Tarvi"), MenuAction::quit, ctrl(Qt::Key_Q))
        .done();
}

std::unique_ptr<QMenu> file() {
    // A named builder, because the chain is broken off after Open… to add a submenu through
    // menu(). Entries are appended, so the place of that break is what puts Open Recent between
    // Open… and the separator.
    Builder file(QStringLiteral("&File"));
    file.item(QStringLiteral("&New Project…"), MenuAction::newDocument, ctrl(Qt::Key_N))
        .item(QStringLiteral("New &Video…"), MenuAction::newVideo, ctrlAlt(Qt::Key_N))
        .item(QStringLiteral("New Video from &Selection"), MenuAction::newVideoFromSelection)
        .item(QStringLiteral("&Open…"), MenuAction::openDocument, ctrl(Qt::Key_O));
    // The recent projects are listed above Clear Menu by the router when the submenu opens.
    QMenu* recent = file.menu().addMenu(QStringLiteral("Open &Recent"));
    // Calls addItem directly, as the builder fills only its own menu. The submenu belongs to the
    // File menu, and recent stays valid when done() moves the pointer, since the menu object
    // itself stays where it is.
    addItem(*recent, QStringLiteral("&Clear Menu"), MenuAction::clearRecentDocuments);
    return file.separator()
        .item(QStringLiteral("&Add Files…"), MenuAction::addFiles, ctrl(Qt::Key_I))
        .item(QStringLiteral("Add S&tream…"), MenuAction::addStream)
        .item(QStringLiteral("&Find Missing Files…"), MenuAction::findMissingFiles)
        .separator()
        .item(QStringLiteral("&Close"), MenuAction::close, ctrl(Qt::Key_W))
        .item(QStringLiteral("&Duplicate Project"), MenuAction::duplicateDocument, ctrlShift(Qt::Key_S))
        .item(QStringLiteral("R&ename…"), MenuAction::renameDocument)
        .item(QStringLiteral("&Move To…"), MenuAction::moveDocument)
        .separator()
        .item(QStringLiteral("E&xport…"), MenuAction::exportVideo, ctrl(Qt::Key_E))
        .separator()
        .item(QStringLiteral("S&how in Files"), MenuAction::showInFiles)
        .done();
}

std::unique_ptr<QMenu> edit() {
    // The command titles bring their own letters, so a new item must avoid two sets: U, R, T, C,
    // P, A and S from the items written here, and E, L, I, B and H from the commands.
    return Builder(QStringLiteral("&Edit"))
        .item(QStringLiteral("&Undo"), MenuAction::undoStep, ctrl(Qt::Key_Z))
        .item(QStringLiteral("&Redo"), MenuAction::redoStep, ctrlShift(Qt::Key_Z))
        .separator()
        .item(QStringLiteral("Cu&t"), MenuAction::cut, ctrl(Qt::Key_X))
        .item(QStringLiteral("&Copy"), MenuAction::copy, ctrl(Qt::Key_C))
        .item(QStringLiteral("&Paste"), MenuAction::paste, ctrl(Qt::Key_V))
        .item(QStringLiteral("Select &All"), MenuAction::selectAll, ctrl(Qt::Key_A))
        .separator()
        .item(QStringLiteral("&Split at Playhead"), MenuAction::splitAtPlayhead, ctrl(Qt::Key_B))
        .command(Command::remove)
        .separator()
        .command(Command::select)
        .command(Command::trim)
        .command(Command::blade)
        .command(Command::hand)
        .done();
}

std::unique_ptr<QMenu> mark() {
    // Stop is marked at its "o" because Mark Start has S and Transcribe on This Computer has T.
    // The Stop command in View is marked at its "t" instead, which is no clash, as letters need to
    // differ only within one menu.
    return Builder(QStringLiteral("&Mark"))
        .command(Command::markStart)
        .command(Command::markEnd)
        .command(Command::markClip)
        .separator()
        .command(Command::clipMark)
        .command(Command::bookmark)
        .separator()
        .toggle(QStringLiteral("&Framing"), MenuAction::toggleFraming, ctrlAlt(Qt::Key_F))
        .separator()
        .item(QStringLiteral("&Transcribe on This Computer"), MenuAction::transcribeOnThisComputer)
        .item(QStringLiteral("Transcribe with Sc&ribe…"), MenuAction::transcribeWithScribe)
        .item(QStringLiteral("&Describe Clip…"), MenuAction::describeClip)
        .item(QStringLiteral("St&op"), MenuAction::stopWork, ctrl(Qt::Key_Period))
        .separator()
        .command(Command::addToEnd)
        .command(Command::insert)
        .separator()
        .command(Command::favourite)
        .command(Command::clearRating)
        .done();
}

std::unique_ptr<QMenu> shots() {
    return Builder(QStringLiteral("&Shot"))
        .command(Command::cutSplit)
        .command(Command::cutContent)
        .command(Command::cutFace)
        .command(Command::punch)
        .done();
}

std::unique_ptr<QMenu> view() {
    // Shift+Z is read by the project window itself; the title tells it in the system's words.
    const QString fitKeys = QKeySequence(Qt::SHIFT | Qt::Key_Z).toString(QKeySequence::NativeText);
    // Zoom to Fit gets no key sequence: the keys in its title are plain words, and giving them to
    // Qt as a shortcut too would take Shift+Z away from the window. Zoom In is bound to "=", the
    // key that also bears the plus sign on a US keyboard, so it needs no Shift.
    return Builder(QStringLiteral("&View"))
        .command(Command::play)
        .command(Command::backward)
        .command(Command::stop)
        .command(Command::forward)
        .separator()
        .command(Command::skimming)
        .command(Command::snapping)
        .item(QStringLiteral("Zoom &In"), MenuAction::zoomIn, ctrl(Qt::Key_Equal))
        .item(QStringLiteral("Zoom &Out"), MenuAction::zoomOut, ctrl(Qt::Key_Minus))
        .item(QStringLiteral("&Zoom to Fit (%1)").arg(fitKeys), MenuAction::zoomToFit)
        .separator()
        .item(QStringLiteral("Show or Hide Si&debar"), MenuAction::toggleSidebarPane, ctrlMeta(Qt::Key_S))
        .item(QStringLiteral("Show or Hide Inspe&ctor"), MenuAction::toggleInspector, ctrlAlt(Qt::Key_I))
        .done();
}

std::unique_ptr<QMenu> window() {
    // The router lists the open windows after Bring All to Front, which it takes for the last own
    // item, so a new item belongs above it.
    return Builder(QStringLiteral("&Window"))
        .item(QStringLiteral("&Minimize"), MenuAction::minimize, ctrl(Qt::Key_M))
        .item(QStringLiteral("&Zoom"), MenuAction::zoom)
        .separator()
        .item(QStringLiteral("&Bring All to Front"), MenuAction::bringAllToFront)
        .done();
}

}  // namespace

std::vector<std::unique_ptr<QMenu>> main() {
    // Pushed one by one because a unique_ptr cannot be copied out of an initializer list. The
    // menus have no parent widget, so this vector is their sole owner and must outlive the bars
    // that show them.
    std::vector<std::unique_ptr<QMenu>> bar;
    bar.push_back(app());
    bar.push_back(file());
    bar.push_back(edit());
    bar.push_back(mark());
    bar.push_back(shots());
    bar.push_back(view());
    bar.push_back(window());
    return bar;
}

}  // namespace tarvi::Menus
