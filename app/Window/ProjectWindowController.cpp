/*
 * Builds the window of one project around its editor and carries requests between the two. The
 * constructor lays out the toolbar and the nested splitters, then hooks the window in: two
 * callbacks on the editor and an event filter on the application. Requests for a sheet, whether
 * from the toolbar, an action or the editor, meet in present(), which makes the dialog and lets it
 * delete itself. Divider positions and the window frame go through the preferences under separate
 * key prefixes. The editor must outlive the window, whose destructor still writes to it.
 */
#include "app/Window/ProjectWindowController.h"

#include <algorithm>
#include <cmath>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

#include "app/Editor/Editor.h"
#include "app/Editor/Preferences.h"
#include "app/Editor/UiPort.h"
#include "app/Window/Browser/BrowserView.h"
#include "app/Window/Controls/CloseSheet.h"
#include "app/Window/Controls/PaneHeader.h"
#include "app/Window/Controls/SheetPlace.h"
#include "app/Window/Controls/TextInput.h"
#include "app/Window/Controls/WindowOrder.h"
#include "app/Window/Inspector/InspectorView.h"
#include "app/Window/Library/PlaybookEditor.h"
#include "app/Window/PaneFit.h"
#include "app/Window/ScreenFit.h"
#include "app/Window/TabRing.h"
#include "app/Window/Sheets/AddFilesSheet.h"
#include "app/Window/Sheets/AddStreamSheet.h"
#include "app/Window/Sheets/Dashboard.h"
#include "app/Window/Sheets/ExportSheet.h"
#include "app/Window/Sheets/NewVideoSheet.h"
#include "app/Window/Sheets/SidebarView.h"
#include "app/Window/Sheets/WindowTitle.h"
#include "app/Window/Theme.h"
#include "app/Window/Timeline/TimelineView.h"
#include "app/Window/Viewer/SourceViewer.h"
#include "app/Window/Viewer/VideoViewer.h"
#include "app/Window/ViewerFold.h"

namespace tarvi {

namespace {

// The zoom runs from 1, the whole length fitted, up to this limit.
constexpr double kMaximumZoom = 40;
constexpr double kZoomStep = 1.5;

// The prefixes keep divider states and window frames apart in the one preferences store, whatever
// the names after them are.
std::string splitKey(const QString& name) { return "split." + name.toStdString(); }
std::string frameKey(const QString& name) { return "frame." + name.toStdString(); }

// The sheet closes itself through the CloseSheet it is given.
Sheet* closing(Sheet* made) {
    // The callback is stored in the very sheet it closes, so it holds a QPointer and does nothing
    // once the sheet is gone. done() also deletes the sheet, through the attribute present() sets
    // on it.
    made->setCloseSheet({[made = QPointer(made)] {
        if (made) made->done(QDialog::Accepted);
    }});
    return made;
}

}  // namespace

ProjectWindowController::ProjectWindowController(Editor& editor, Clock& clock, Preferences& preferences, QWidget* parent)
    : QWidget(parent), editor_(editor), clock_(clock), preferences_(preferences) {
    WindowOrder::stamp(*this);
    setMinimumSize(kMinimumSize);
    // First, so that the window manager has told the decorations round the window by the time it shows.
    screenFit_ = new ScreenFit(*this, kMinimumSize);
    setAutoFillBackground(true);
    // This is a copy of the palette: the new colour takes effect when it is set back below.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Theme::window());
    setPalette(colours);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    title_ = new WindowTitle(this);
    // The toolbar does not keep its maker; the window does, for its whole life.
    dashboard_ = new Dashboard(editor_, *title_,
                               {.addFiles = [this] { addFiles(); },
                                .exportVideo = [this] { present(EditorSheets::Export{}); },
                                .toggleSidebar = [this] { toggleSidebarPane(); },
                                .toggleInspector = [this] { toggleInspector(); }},
                               this);
    // The toolbar is handed on to buildPanes() because it is the first stop of the Tab order kept
    // there. The panes get all the height the toolbar leaves.
    QWidget* toolbar = dashboard_->toolbar();
    layout->addWidget(toolbar);
    layout->addWidget(buildPanes(*toolbar), 1);

    // The editor holds this callback and may call it at a time of its own choosing, so the window
    // is reached through a QPointer. The destructor clears it as well.
    editor_.present = [window = QPointer(this)](EditorSheet sheet) {
        if (window) window->present(sheet);
    };
    editor_.resizeTimeline = [window = QPointer(this)](double change) {
        if (!window) return;
        QSplitter* outer = window->split(QStringLiteral("Timeline"));
        // NaN has to be turned away here, since the clamp below would let it through to the
        // conversion.
        if (!outer || outer->count() < 2 || !std::isfinite(change)) return;
        QList<int> sizes = outer->sizes();
        // Converting a double outside the range of int is undefined behaviour; a million pixels is
        // beyond any screen and still leaves room for the additions below.
        const int moved = static_cast<int>(std::clamp(change, -1e6, 1e6));
        // A positive change grows the panes and shrinks the timeline: 50 turns {500, 300} into
        // {550, 250}. The sum stays the same, and the splitter holds both sides to their minimum
        // heights. setSizes() emits no splitterMoved, so this change by itself is not written to
        // the preferences.
        sizes[0] += moved;
        sizes[1] -= moved;
        outer->setSizes(sizes);
    };
    resize(kSize);
    // On the application the filter sees the events of other windows too, which is why the cases
    // in eventFilter() check for this window first.
    qApp->installEventFilter(this);
}

ProjectWindowController::~ProjectWindowController() {
    editor_.present = nullptr;
    editor_.resizeTimeline = nullptr;
}

// The name serves twice: as the object name split() searches for and as the preferences key of the
// divider state. Changing it loses the positions people have kept. The splitter has no parent yet;
// it gets one when it is added to another splitter or to the window's layout.
QSplitter* ProjectWindowController::makeSplit(const QString& name, Qt::Orientation orientation) {
    auto* split = new QSplitter(orientation);
    split->setObjectName(name);
    split->setChildrenCollapsible(false);
    split->setHandleWidth(1);
    // Divider positions are shared by every project window: the last one moved wins.
    connect(split, &QSplitter::splitterMoved, this, [this, split] {
        preferences_.set(splitKey(split->objectName()), split->saveState().toBase64().toStdString());
    });
    return split;
}

// Nests the splitters from the inside out and returns the outermost: Browser stacks the source
// viewer over the browser, Viewers sets that beside the video viewer, Panes puts the sidebar and
// inspector on either side, and Timeline places all of it above the timeline.
QWidget* ProjectWindowController::buildPanes(const QWidget& toolbar) {
    auto* timeline = makeSplit(QStringLiteral("Timeline"), Qt::Vertical);
    auto* panes = makeSplit(QStringLiteral("Panes"), Qt::Horizontal);
    auto* viewers = makeSplit(QStringLiteral("Viewers"), Qt::Horizontal);
    auto* browser = makeSplit(QStringLiteral("Browser"), Qt::Vertical);

    auto* sourceViewer = sourceViewer_ = new SourceViewer(editor_);
    sourceViewer->setMinimumHeight(200);
    auto* browserView = new BrowserView(editor_, preferences_);
    browserView->setMinimumHeight(160);
    connect(browserView, &BrowserView::addFilesAsked, this, &ProjectWindowController::addFiles);
    browser->addWidget(sourceViewer);
    browser->addWidget(browserView);
    // makeSplit() forbids collapsing; this lifts it for the source viewer alone. The flag belongs
    // to a widget at an index, so it has to follow addWidget().
    browser->setCollapsible(0, true);
    browser->setMinimumWidth(360);
    browser->setSizes({1, 1});

    auto* videoViewer = videoViewer_ = new VideoViewer(editor_);
    videoViewer->setMinimumWidth(260);
    viewers->addWidget(browser);
    viewers->addWidget(videoViewer);
    viewers->setMinimumWidth(640);

    auto* side = new SidebarView(editor_);
    side->setMinimumWidth(180);
    side->setMaximumWidth(320);
    auto* inspector = new InspectorView(editor_);
    inspector->setMinimumWidth(300);
    inspector->setMaximumWidth(420);
    panes->addWidget(side);
    panes->addWidget(viewers);
    panes->addWidget(inspector);
    // Both side panes may collapse. With all three open the minimums come to 180 + 640 + 300 =
    // 1120, more than the 1100 the window can shrink to.
    panes->setCollapsible(0, true);
    panes->setCollapsible(2, true);
    panes->setStretchFactor(1, 1);
    // The source viewer's 200 and the browser's 160 stacked.
    panes->setMinimumHeight(360);
    // At the starting width of 1440 the viewers get 1440 - 200 - 320 = 920.
    panes->setSizes({200, kSize.width() - 200 - 320, 320});
    // The three minimums need more than the window's own: the side panes fold when it is narrow.
    paneFit_ = new PaneFit(*panes);

    auto* timelineView = new TimelineView(editor_, preferences_);
    timelineView->setMinimumHeight(240);
    timeline->addWidget(panes);
    timeline->addWidget(timelineView);
    // The timeline keeps its height when the window is resized.
    timeline->setStretchFactor(0, 1);
    timeline->setStretchFactor(1, 0);
    timeline->setSizes({kSize.height() - Dashboard::kHeight - 300, 300});

    // Has to come after the widgets are added and the default sizes set: a kept state replaces
    // those defaults, and a splitter with no kept or no readable state stays at them.
    for (QSplitter* split : {timeline, panes, viewers, browser}) {
        if (const auto state = preferences_.string(splitKey(split->objectName())))
            split->restoreState(QByteArray::fromBase64(QByteArray::fromStdString(*state)));
    }

    // Made after the restore, so it starts from the divider position the person left.
    fold_ = new ViewerFold(editor_, *browser);
    fold_->follow();
    // The order here is the order of Tab, not that of construction. The window owns these widgets,
    // so the plain pointers last as long as it does.
    areas_ = {&toolbar, side, sourceViewer, browserView, videoViewer, inspector, timelineView};
    return timeline;
}

// Searches all levels of the nesting. Null for an unknown name, and also while buildPanes() runs,
// when the splitters do not belong to the window yet.
QSplitter* ProjectWindowController::split(const QString& name) const {
    return findChild<QSplitter*>(name);
}

void ProjectWindowController::setTitle(const QString& title) {
    title_->setText(title);
    setWindowTitle(title);
}

void ProjectWindowController::setFrameName(const QString& name) {
    // Set before the lookup, so that keepFrame() has a name to save under even when nothing was
    // kept yet.
    frameName_ = name;
    // Call this before the window is first shown: that is when ScreenFit places it, centred unless
    // keepPlace() was called. A frame that is missing or cannot be restored leaves the centring
    // on.
    if (const auto frame = preferences_.string(frameKey(name));
        frame && restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(*frame))))
        screenFit_->keepPlace();
}

void ProjectWindowController::keepFrame() {
    if (!frameName_.isEmpty()) preferences_.set(frameKey(frameName_), saveGeometry().toBase64().toStdString());
}

// With nothing kept under the old name, whatever the new name holds stays as it is; otherwise it
// is overwritten.
void ProjectWindowController::moveFrame(Preferences& preferences, const QString& from, const QString& to) {
    const auto frame = preferences.string(frameKey(from));
    if (!frame) return;
    preferences.set(frameKey(to), *frame);
    preferences.remove(frameKey(from));
}

void ProjectWindowController::zoomIn() {
    // From 1 the steps run 1.5, 2.25 and so on to about 38.4 at the ninth; the tenth would be 57.7
    // and stops at 40. Zooming out from there gives 26.7, not the same steps back.
    const double zoom = std::min(editor_.zoom() * kZoomStep, kMaximumZoom);
    // At the limit the value does not change, and the editor is not told of a change that is none.
    if (zoom != editor_.zoom()) editor_.setZoom(zoom);
}

void ProjectWindowController::zoomOut() {
    const double zoom = std::max(editor_.zoom() / kZoomStep, 1.0);
    if (zoom != editor_.zoom()) editor_.setZoom(zoom);
}

void ProjectWindowController::zoomToFit() {
    if (editor_.zoom() != 1) editor_.setZoom(1);
}

// The index is the pane's place in the Panes splitter, 0 for the sidebar and 2 for the inspector,
// and must follow the order of addWidget() in buildPanes().
void ProjectWindowController::toggleSidebarPane() { paneFit_->toggle(0); }

void ProjectWindowController::toggleInspector() { paneFit_->toggle(2); }

void ProjectWindowController::undoStep() { editor_.undo(); }
void ProjectWindowController::redoStep() { editor_.redo(); }
void ProjectWindowController::stopWork() { editor_.work().stop(); }
void ProjectWindowController::toggleFraming() { editor_.setFraming(!editor_.framing()); }
void ProjectWindowController::addStream() { present(EditorSheets::AddStream{}); }

void ProjectWindowController::newVideo() { present(EditorSheets::NewVideo{}); }

void ProjectWindowController::exportVideo() {
    if (editor_.video()) present(EditorSheets::Export{});
}

void ProjectWindowController::present(const EditorSheet& sheet) {
    // Each sheet is made for this showing and is gone once it has closed itself.
    struct Make {
        ProjectWindowController& window;
        // std::visit needs an overload for each kind of sheet, so a new kind does not compile
        // until it is given one here. Returning null means there is nothing to show.
        QDialog* operator()(const EditorSheets::Playbook& playbook) const {
            auto* dialog = new QDialog(&window);
            auto* layout = new QVBoxLayout(dialog);
            layout->setContentsMargins(0, 0, 0, 0);
            // The playbook editor is a plain widget and gets a dialog built round it. The callback
            // may hold the bare dialog pointer because the editor is the dialog's child.
            auto* editor = new PlaybookEditor(window.editor_, playbook.book, CloseSheet{[dialog] { dialog->reject(); }});
            layout->addWidget(editor);
            dialog->setWindowTitle(editor->windowTitle());
            return dialog;
        }
        QDialog* operator()(const EditorSheets::AddFiles& files) const {
            return closing(new AddFilesSheet(window.editor_, window.preferences_, files.files,
                                             IntakeChecks::ofThisComputer(), &window));
        }
        QDialog* operator()(const EditorSheets::AddStream& stream) const {
            return closing(new AddStreamSheet(window.editor_, window.preferences_, stream.recording,
                                              IntakeChecks::ofThisComputer(), &window));
        }
        QDialog* operator()(const EditorSheets::NewVideo&) const {
            return closing(new NewVideoSheet(window.editor_, &window));
        }
        QDialog* operator()(const EditorSheets::Export&) const {
            // Checked here as well as in exportVideo(), since the toolbar and the editor come
            // straight to present().
            const Video* open = window.editor_.video();
            if (!open) return nullptr;
            return closing(new ExportSheet(window.editor_, window.preferences_, *open, ExportSheet::Services::ofMedia(),
                                           &window));
        }
    };
    QDialog* dialog = std::visit(Make{*this}, sheet);
    if (!dialog) return;
    // open() returns at once, with the dialog still on screen, so closing it has to be what
    // deletes it. Window modality leaves other project windows usable meanwhile.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    SheetPlace::keep(*dialog);
    dialog->open();
}

QWidget* ProjectWindowController::keysHome() const {
    // The editor's focus may still name the source viewer while that is not visible; the keys then
    // go to the video viewer.
    if (editor_.focus() == Viewer::source && sourceViewer_->isVisible()) return &sourceViewer_->pictureArea();
    return &videoViewer_->pictureArea();
}

bool ProjectWindowController::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            if (auto* clicked = qobject_cast<QWidget*>(watched); clicked && clicked->window() == this)
                endEditing(clicked);
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // A key reaches the window first and then its focus widget: taking it at the window sees
        // each key once, before any widget.
        return watched == static_cast<QObject*>(windowHandle()) && key(static_cast<const QKeyEvent&>(*event));
    case QEvent::ContextMenu:
        // The platform turns the Menu key into a menu request of its own, at the focus widget. The
        // window opens that menu from the key itself, as it does for Shift+F10 (see key()): the
        // platform's request would open it a second time.
        return watched == static_cast<QObject*>(windowHandle()) &&
               static_cast<const QContextMenuEvent&>(*event).reason() == QContextMenuEvent::Keyboard;
    case QEvent::ShortcutOverride:
        // Text fields claim Ctrl+Z and Ctrl+Shift+Z for their own undo; refused here, both reach
        // the project's history through the menu.
        if (auto* focused = qobject_cast<QWidget*>(watched); focused && focused->window() == this) {
            const auto& pressed = static_cast<const QKeyEvent&>(*event);
            const QKeyCombination combination = pressed.keyCombination();
            // An exact match: with any further modifier held, the text field gets the keys as
            // usual.
            if (combination == (Qt::CTRL | Qt::Key_Z) || combination == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z)) {
                // Both steps are needed. Returning true keeps the field from seeing the event and
                // accepting it; leaving it ignored lets Qt go on to match the menu's shortcut.
                event->ignore();
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

// Does nothing while the focus is in another window, such as a sheet, or on a widget that takes no
// text.
void ProjectWindowController::endEditing(QWidget* clicked) {
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused->window() != this) return;
    if (!TextInput::takesText(focused)) return;
    // A text view inside a scroll area is edited in its viewport: the whole area counts as the edit.
    QWidget* region = focused;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(focused)) region = area;
    // A press on a child of the edited widget, such as a scroll area's viewport or scroll bar,
    // still belongs to the edit.
    if (clicked == region || region->isAncestorOf(clicked)) return;
    focused->clearFocus();
}

bool ProjectWindowController::focusNextPrevChild(bool next) {
    // Without a next stop, Qt's own focus order takes over.
    QWidget* to = TabRing::next(TabRing::stops(*this, areas_), focusWidget(), next);
    if (!to) return QWidget::focusNextPrevChild(next);
    // The reason lets the control tell Tab from a click; a line edit, for one, selects its text on
    // Tab.
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void ProjectWindowController::closeEvent(QCloseEvent* event) {
    // The window refuses to close by itself, so close() returns false and the window stays until
    // whoever handles closeRequested() hides or deletes it.
    event->ignore();
    emit closeRequested();
}

}  // namespace tarvi
