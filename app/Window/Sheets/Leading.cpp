/*
 * Builds the "+" button with its menu and sets the work button beside it. The menu entries only
 * pass requests on: to the editor's sheet hook, to the callback for adding files, or to
 * addMedia(), which waits for an open panel and gives the first chosen file to the editor.
 * follow() keeps the media entry's enabled state in step with the open video.
 */
#include "app/Window/Sheets/Leading.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include "app/Editor/Editor.h"
#include "app/Editor/UiPort.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Sheets/FileTypes.h"
#include "app/Window/Sheets/WorkButton.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int kButtonSpacing = 8;
constexpr int kPlusSide = 15;  // the symbol of the 13-point system font

UiPort::OpenRequest mediaRequest() {
    return {.title = QStringLiteral("Add Picture or Video Over"), .extensions = FileTypes::picturesAndMovies()};
}

}  // namespace

Leading::Leading(Editor& editor, std::function<void()> addFiles, QWidget* parent)
    : QWidget(parent), editor_(editor), add_(new QToolButton) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kButtonSpacing);

    // Asks the window for a sheet; nothing while the window has not set its hook.
    const auto ask = [this](EditorSheet sheet) {
        // The hook is looked up at each click, so the window may set it after this widget is
        // built. Each returned slot holds its own copy of the sheet to ask for.
        return [this, sheet] {
            if (editor_.present) editor_.present(sheet);
        };
    };
    auto* menu = new QMenu(add_);
    menu->addAction(QStringLiteral("New Video…"), this, ask(EditorSheets::NewVideo{}));
    menu->addSeparator();
    menu->addAction(QStringLiteral("Add Files…"), this, [addFiles = std::move(addFiles)] {
        if (addFiles) addFiles();
    });
    menu->addAction(QStringLiteral("Add Stream…"), this, ask(EditorSheets::AddStream{}));
    addMedia_ = menu->addAction(QStringLiteral("Add Picture or Video Over…"), this, [this] { addMedia(); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("New Playbook…"), this, ask(EditorSheets::Playbook{}));

    add_->setMenu(menu);
    add_->setPopupMode(QToolButton::InstantPopup);
    add_->setIcon(SymbolIcons::icon(u"plus", kPlusSide, Theme::text()));
    add_->setIconSize(QSize(kPlusSide, kPlusSide));
    add_->setAutoRaise(true);
    add_->setFocusPolicy(Qt::TabFocus);
    add_->setToolTip(QStringLiteral("New video, add footage, new playbook"));
    // The button was made without a parent; adding it to the row makes this widget its owner.
    row->addWidget(add_);
    row->addWidget(new WorkButton(editor_));

    connect(&editor_, &Editor::projectChanged, this, &Leading::follow);
    connect(&editor_, &Editor::openVideoChanged, this, &Leading::follow);
    // Has to come after the menu is built, because it uses addMedia_.
    follow();
}

// The widget may be destroyed while the panel is open, so the guarded pointer is tested before the
// editor is used. An empty choice changes nothing.
QCoro::Task<> Leading::addMedia() {
    QPointer self(this);
    // Held by name: GCC 12 destroys temporaries of an awaited expression twice.
    UiPort::OpenRequest request = mediaRequest();
    auto asking = editor_.ui().openPanel(std::move(request));
    const std::vector<Path> chosen = co_await asking;
    if (self && !chosen.empty()) self->editor_.addMedia(chosen.front());
}

void Leading::follow() {
    // Null while no video is open. Cuts can come and go within the same video, which is why
    // project changes are followed as well.
    const Video* open = editor_.video();
    addMedia_->setEnabled(open && !open->cuts.empty());
}

}  // namespace tarvi
