// The project window's single keys, the commands they run and the menu items it answers.

#include <cmath>

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QKeyEvent>

#include "app/App/MenuTitles.h"
#include "app/Editor/Editor.h"
#include "app/Editor/Keys.h"
#include "app/Editor/UiPort.h"
#include "app/Settings/SettingsWindow.h"
#include "app/Window/Controls/FocusedKeys.h"
#include "app/Window/Controls/MenuKey.h"
#include "app/Window/ProjectWindowController.h"
#include "app/Window/Sheets/FileTypes.h"

namespace tarvi {

namespace {

// Movie files and folders, several at once.
UiPort::OpenRequest footageRequest() {
    return {.title = QStringLiteral("Add Files"), .extensions = FileTypes::movies(), .folders = true, .many = true};
}

// The tool a command picks, or nothing for a command that is no tool. run() dereferences the
// result for its four tool cases, so a tool added there needs its case here too.
std::optional<Tool> toolOf(Command command) {
    switch (command) {
    case Command::select: return Tool::select;
    case Command::trim: return Tool::trim;
    case Command::blade: return Tool::blade;
    case Command::hand: return Tool::hand;
    default: return std::nullopt;
    }
}

// One frame of the player, in seconds; a player without a usable rate steps as at 30 frames.
double frameOf(const Playback& player) {
    // A rate of 25 gives a step of 0.04 s. Zero, negative and NaN rates fail the first test; an
    // infinite one passes it and needs the second, or the step would be 0 and the arrow keys would
    // not move.
    const double rate = player.frameRate();
    return rate > 0 && std::isfinite(rate) ? 1.0 / rate : 1.0 / 30;
}

// Reads the command from the raw name kept in the item's data; nothing when the text names no
// command. The byte array is a named local because the view passed on points into it.
std::optional<Command> commandOf(const QAction& item) {
    const QByteArray name = item.data().toString().toUtf8();
    return fromRawValue<Command>(std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
}

// The verb alone when there is no name. In Qt menu text an ampersand marks the mnemonic, which is
// why the verb carries its own while the name goes through literally().
QString withName(const QString& verb, const std::optional<std::string>& name) {
    return name ? verb + QLatin1Char(' ') + MenuTitles::literally(QString::fromStdString(*name)) : verb;
}

// The menu actions the window answers, with what each does.
struct Answer {
    // A plain function pointer: the lambdas below capture nothing, so they convert to it and the
    // table can be constexpr.
    MenuAction action;
    void (*perform)(ProjectWindowController& window, const QAction& item);
};

// Both answers() and perform() look actions up here, so an entry is all it takes for the window to
// claim an action and carry it out. Only runCommand reads the item, since one action stands for
// many commands. The tasks of addFiles and findMissingFiles are dropped: a QCoro task starts at
// once and runs on without its handle.
constexpr Answer answers[] = {
    {MenuAction::undoStep, [](ProjectWindowController& window, const QAction&) { window.undoStep(); }},
    {MenuAction::redoStep, [](ProjectWindowController& window, const QAction&) { window.redoStep(); }},
    {MenuAction::newVideo, [](ProjectWindowController& window, const QAction&) { window.newVideo(); }},
    {MenuAction::newVideoFromSelection,
     [](ProjectWindowController& window, const QAction&) { window.newVideoFromSelection(); }},
    {MenuAction::addFiles, [](ProjectWindowController& window, const QAction&) { window.addFiles(); }},
    {MenuAction::addStream, [](ProjectWindowController& window, const QAction&) { window.addStream(); }},
    {MenuAction::findMissingFiles, [](ProjectWindowController& window, const QAction&) { window.findMissingFiles(); }},
    {MenuAction::exportVideo, [](ProjectWindowController& window, const QAction&) { window.exportVideo(); }},
    {MenuAction::splitAtPlayhead, [](ProjectWindowController& window, const QAction&) { window.splitAtPlayhead(); }},
    {MenuAction::runCommand, [](ProjectWindowController& window, const QAction& item) { window.runCommand(item); }},
    {MenuAction::toggleFraming, [](ProjectWindowController& window, const QAction&) { window.toggleFraming(); }},
    {MenuAction::transcribeOnThisComputer,
     [](ProjectWindowController& window, const QAction&) { window.transcribeOnThisComputer(); }},
    {MenuAction::transcribeWithScribe,
     [](ProjectWindowController& window, const QAction&) { window.transcribeWithScribe(); }},
    {MenuAction::describeClip, [](ProjectWindowController& window, const QAction&) { window.describeClip(); }},
    {MenuAction::stopWork, [](ProjectWindowController& window, const QAction&) { window.stopWork(); }},
    {MenuAction::zoomIn, [](ProjectWindowController& window, const QAction&) { window.zoomIn(); }},
    {MenuAction::zoomOut, [](ProjectWindowController& window, const QAction&) { window.zoomOut(); }},
    {MenuAction::zoomToFit, [](ProjectWindowController& window, const QAction&) { window.zoomToFit(); }},
    {MenuAction::toggleSidebarPane, [](ProjectWindowController& window, const QAction&) { window.toggleSidebarPane(); }},
    {MenuAction::toggleInspector, [](ProjectWindowController& window, const QAction&) { window.toggleInspector(); }},
};

// The pointer leads into the static table, so it stays valid; null means the window does not
// answer the action.
const Answer* answerTo(MenuAction action) {
    for (const Answer& answer : answers)
        if (answer.action == action) return &answer;
    return nullptr;
}

}  // namespace

bool ProjectWindowController::keysTakenElsewhere(const QKeyEvent& event) const {
    // Shift is left out of the test because keyDown() gives it meanings of its own, with Z and
    // with the left and right arrows.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return true;
    if (SettingsWindow::recording() || FocusedKeys::uses(focusWidget(), event)) return true;
    // Only a visible dialog counts: one that is hidden but still a child of the window must not
    // block the keys.
    for (const QDialog* sheet : findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        if (sheet->isVisible()) return true;
    return false;
}

// Takes presses and releases alike; true means the event is used up. The order decides who gets a
// key: the menu key, then whatever else claims it, then a focused button, and last the window's
// own keys.
bool ProjectWindowController::key(const QKeyEvent& event) {
    // Tested before keysTakenElsewhere(), so neither a modifier nor an open sheet stops it. The
    // release is used up as well, though only the press opens a menu.
    if (MenuKey::asks(event)) {
        if (QWidget* focused = focusWidget(); focused && event.type() == QEvent::KeyPress) MenuKey::open(*focused);
        return true;
    }
    if (keysTakenElsewhere(event)) return false;
    if (QAbstractButton* button = FocusedKeys::button(focusWidget(), event)) {
        // Held down, the key presses once.
        if (event.type() == QEvent::KeyPress && !event.isAutoRepeat()) button->click();
        // Repeated presses are used up without a click, so they don't fall through to a command on
        // the same key. The release is passed on.
        return event.type() == QEvent::KeyPress;
    }
    const auto name = Commands::name(event);
    const std::optional<Command> command = name ? Keys::shared().command(*name) : std::nullopt;
    if (event.type() == QEvent::KeyPress) return keyDown(event, command);
    // A held key repeats on Linux as release and press pairs: only the real release counts.
    if (!event.isAutoRepeat()) keyUp(command);
    return false;
}

// The fixed keys come first and win over a command on the same key. They don't look at
// auto-repeat, so a held arrow keeps stepping.
bool ProjectWindowController::keyDown(const QKeyEvent& event, std::optional<Command> command) {
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    switch (event.key()) {
    case Qt::Key_Z:
        // Z without Shift leaves the switch and is looked up as an ordinary command key.
        if (!shift) break;
        zoomToFit();
        return true;
    case Qt::Key_Escape: editor_.clear(); return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        Playback& transport = editor_.transport();
        // With Shift a whole second, otherwise one frame: at 25 frames a second, Left steps by
        // -0.04 and Shift+Left by -1.
        const double step = shift ? 1.0 : frameOf(transport);
        transport.step(event.key() == Qt::Key_Left ? -step : step);
        return true;
    }
    case Qt::Key_Down: editor_.jumpToEdit(true); return true;
    case Qt::Key_Up: editor_.jumpToEdit(false); return true;
    default: break;
    }
    if (!command) return false;
    // Holding a key runs its command once: the repeats are swallowed.
    if (!event.isAutoRepeat()) run(*command);
    return true;
}

// Ends a spring-loaded tool: after a long hold the earlier tool returns, after a short tap the new
// one stays. Only the key of the latest tool counts. Press trim, then blade while trim is down:
// releasing trim does nothing, and releasing blade after a long hold goes back to trim.
void ProjectWindowController::keyUp(std::optional<Command> command) {
    const std::optional<Tool> tool = command ? toolOf(*command) : std::nullopt;
    if (!tool || !held_ || held_->tool != *tool) return;
    // Times are sums of doubles: a hold of exactly the threshold may read a hair above it.
    constexpr double kTimeResolution = 1e-6;
    if (clock_.now() - held_->at > kSpringSeconds + kTimeResolution) editor_.setTool(held_->back);
    held_.reset();
}

void ProjectWindowController::switchTool(Tool tool) {
    // The current tool has to be read before setTool() replaces it. Pressing the key of the tool
    // already in use records that same tool as the one to go back to, so even a long hold changes
    // nothing.
    held_ = Held{.tool = tool, .back = editor_.tool(), .at = clock_.now()};
    editor_.setTool(tool);
}

// Where keys and menu items meet: keyDown() and runCommand() both end here. There is no default
// case, so a compiler that warns about unhandled enumerators can point out a new command.
void ProjectWindowController::run(Command command) {
    switch (command) {
    case Command::play: editor_.transport().playPause(); break;
    case Command::backward: editor_.transport().shuttle(false); break;
    case Command::stop: editor_.transport().pause(); break;
    case Command::forward: editor_.transport().shuttle(true); break;
    case Command::markStart: editor_.markStart(); break;
    case Command::markEnd: editor_.markEnd(); break;
    case Command::markClip: editor_.markClip(); break;
    case Command::addToEnd: editor_.addToEnd(); break;
    case Command::insert: editor_.insertAtPlayhead(); break;
    case Command::select:
    case Command::trim:
    case Command::blade:
    case Command::hand: switchTool(*toolOf(command)); break;
    case Command::skimming: editor_.setSkimming(!editor_.skimming()); break;
    case Command::snapping: editor_.setSnapping(!editor_.snapping()); break;
    case Command::remove:
        // In the source viewer a held clip is rejected; otherwise the timeline pick goes.
        if (editor_.focus() == Viewer::source && editor_.heldClip())
            editor_.rate(editor_.clipsActedOn(), -1);
        else
            editor_.removePicked();
        break;
    // Ratings are 1 for a favourite, -1 for a rejected clip and nothing for none.
    case Command::favourite: editor_.rate(editor_.clipsActedOn(), 1); break;
    case Command::clearRating: editor_.rate(editor_.clipsActedOn(), std::nullopt); break;
    case Command::cutSplit: editor_.cutTo(Shot::Layout::split); break;
    case Command::cutContent: editor_.cutTo(Shot::Layout::content); break;
    case Command::cutFace: editor_.cutTo(Shot::Layout::face); break;
    case Command::punch: editor_.punch(); break;
    case Command::clipMark: editor_.dropClipMark(); break;
    case Command::bookmark: editor_.dropBookmark(); break;
    }
}

void ProjectWindowController::runCommand(const QAction& item) {
    if (const auto command = commandOf(item)) run(*command);
}

QCoro::Task<> ProjectWindowController::addFiles() {
    // The window may be destroyed while the panel is open. The pointer turns null then, so after
    // the co_await members are reached only through it, once tested.
    QPointer<ProjectWindowController> self(this);
    // Held by name: GCC 12 destroys temporaries of an awaited expression twice.
    UiPort::OpenRequest request = footageRequest();
    auto asking = editor_.ui().openPanel(std::move(request));
    const std::vector<Path> chosen = co_await asking;
    if (self && !chosen.empty()) self->present(EditorSheets::AddFiles{chosen});
}

QCoro::Task<> ProjectWindowController::findMissingFiles() {
    QPointer<ProjectWindowController> self(this);
    UiPort::OpenRequest request{
        .title = QStringLiteral("Pick the missing file, or a folder to look through for every missing file by name"),
        .folders = true};
    // Held by name, as in addFiles.
    auto asking = editor_.ui().openPanel(std::move(request));
    const std::vector<Path> chosen = co_await asking;
    // The request doesn't ask for several, so only the first path is used; the test for an empty
    // list has to come before front().
    if (self && !chosen.empty()) self->editor_.findMissing(chosen.front());
}

void ProjectWindowController::newVideoFromSelection() { editor_.newVideoFromSelection(); }
void ProjectWindowController::splitAtPlayhead() { editor_.splitAtPlayhead(); }
void ProjectWindowController::transcribeOnThisComputer() { editor_.transcribeHeld(false); }
void ProjectWindowController::transcribeWithScribe() { editor_.transcribeHeld(true); }

void ProjectWindowController::describeClip() {
    // The menu enables this item on held() alone, so the clip is tested here before it is
    // dereferenced.
    if (const auto& clip = editor_.heldClip(); clip && editor_.held()) editor_.describeClips({*clip}, true);
}

bool ProjectWindowController::answers(MenuAction action) const { return answerTo(action) != nullptr; }

// Returns whether the item is enabled, and on the way brings its text and check mark up to date.
// An item without an action is left enabled.
bool ProjectWindowController::validateMenuItem(QAction& item) {
    const auto action = actionOf(item);
    if (!action) return true;
    switch (*action) {
    case MenuAction::undoStep: {
        // A drag still open is what Undo would take back, so its name goes before the last step in
        // the history. The text is set even when there is nothing to undo, so that no old name
        // lingers.
        const auto name = editor_.unfinished() ? editor_.unfinished() : editor_.history().undoName();
        item.setText(withName(QStringLiteral("&Undo"), name));
        return name.has_value();
    }
    case MenuAction::redoStep: {
        // Redoing would first commit the open drag, and that drops every redo step.
        const auto name = editor_.unfinished() ? std::nullopt : editor_.history().redoName();
        item.setText(withName(QStringLiteral("&Redo"), name));
        return name.has_value();
    }
    // The pointer is tested first; a video without cuts leaves nothing to export.
    case MenuAction::exportVideo: return editor_.video() && !editor_.video()->cuts.empty();
    case MenuAction::splitAtPlayhead: return editor_.video() != nullptr;
    case MenuAction::newVideoFromSelection:
    case MenuAction::describeClip: return editor_.held() != nullptr;
    case MenuAction::transcribeOnThisComputer:
    // Work in progress disables transcribing and, in the next case, enables stopping: the two are
    // never enabled together.
    case MenuAction::transcribeWithScribe: return editor_.heldStretch() && !editor_.work().busy();
    case MenuAction::stopWork: return editor_.work().busy();
    case MenuAction::toggleFraming:
        // The check mark is set whether or not the item ends up enabled.
        item.setChecked(editor_.framing());
        return editor_.source().source().has_value();
    case MenuAction::findMissingFiles: return !editor_.missing().empty();
    case MenuAction::runCommand:
        // The key in brackets is read from Keys::shared() each time, the same table key() looks
        // commands up in, so the menu shows the key that works now.
        if (const auto command = commandOf(item)) {
            item.setText(MenuTitles::command(*command) + QStringLiteral(" (") +
                         MenuTitles::literally(Keys::label(Keys::shared().key(*command))) + QLatin1Char(')'));
            // These two are the commands run() flips on and off, hence the check marks; the others
            // carry none.
            if (*command == Command::skimming) item.setChecked(editor_.skimming());
            if (*command == Command::snapping) item.setChecked(editor_.snapping());
        }
        return true;
    default: return true;
    }
}

// An item with no action, or one missing from the table, does nothing. validateMenuItem() is not
// consulted here.
void ProjectWindowController::perform(const QAction& item) {
    if (const auto action = actionOf(item))
        if (const Answer* answer = answerTo(*action)) answer->perform(*this, item);
}

}  // namespace tarvi
