/*
 * Keeps a header and one page in a column, in step with the editor and the Cards/List setting.
 * Every change signal ends in follow(), which updates the header, works out the page that is due
 * and then either refreshes the view in place or swaps it for a new one. What the header and page
 * were last built for is remembered, so that unchanged parts survive. Dropped files take a
 * separate path: they are filtered, a single one is checked for markers on a worker, and the
 * editor's `present` callback opens the fitting sheet.
 */
#include "app/Window/Browser/BrowserView.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Editor/Handback.h"
#include "app/Editor/Preferences.h"
#include "app/Editor/Workers.h"
#include "app/Window/Browser/EmptyProject.h"
#include "app/Window/Controls/PaneHeader.h"
#include "app/Window/Theme.h"
#include "core/Intake/Markers.h"

namespace tarvi {

namespace {

using Sidebar = SidebarPick::Kind;

// These are the four picks for which BrowserPage::of() heeds the Cards/List choice; the two must
// stay in step, or the switch would show where it does nothing.
bool hasTabs(const SidebarPick& pick) {
    return pick.kind == Sidebar::source || pick.kind == Sidebar::clips || pick.kind == Sidebar::favourites ||
           pick.kind == Sidebar::missing;
}

}  // namespace

BrowserView::BrowserView(Editor& editor, Preferences& preferences, QWidget* parent)
    : QWidget(parent), editor_(editor), preferences_(preferences), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("Browser"));
    setAcceptDrops(true);
    setFont(Theme::font());
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    for (auto changed : {&Editor::sidebarChanged, &Editor::projectChanged, &Editor::missingChanged})
        connect(&editor_, changed, this, &BrowserView::follow);
    // Preferences reports every key through one signal, so the others are filtered out here.
    connect(&preferences_, &Preferences::changed, this, [this](const QString& key) {
        if (key == QLatin1String(listKey)) follow();
    });
    // Builds the first header and page, so both exist once the constructor returns.
    follow();
}

// Cards are the default while the setting has never been stored.
bool BrowserView::list() const { return preferences_.boolean(listKey).value_or(false); }

QString BrowserView::heading() const {
    const SidebarPick& pick = editor_.sidebar();
    switch (pick.kind) {
    case Sidebar::source: {
        const Source* source = pick.source ? editor_.project().source(*pick.source) : nullptr;
        return source ? QString::fromStdString(source->name()) : QString();
    }
    case Sidebar::videos: return QStringLiteral("Video Projects");
    case Sidebar::sources: return QStringLiteral("Sources");
    case Sidebar::clips: return QStringLiteral("Clips");
    case Sidebar::ideas: return QStringLiteral("Ideas");
    case Sidebar::favourites: return QStringLiteral("Favourites");
    case Sidebar::bookmarks: return QStringLiteral("Bookmarks");
    case Sidebar::missing: return QStringLiteral("Missing");
    case Sidebar::layouts: return QStringLiteral("Layouts");
    case Sidebar::generators: return QStringLiteral("Generators");
    case Sidebar::playbooks: return QStringLiteral("Playbooks");
    case Sidebar::sounds: return QStringLiteral("Sounds");
    case Sidebar::music: return QStringLiteral("Music");
    case Sidebar::toolkit: return QStringLiteral("Toolkit");
    }
    return {};
}

void BrowserView::rebuildHeader() {
    const SidebarPick& pick = editor_.sidebar();
    const QString title = heading();
    const bool back = pick.kind == Sidebar::source;
    const bool tabs = hasTabs(pick);
    // A header that would come out the same is kept. Its switch is still refreshed, because the
    // setting may have been changed elsewhere, such as in another window.
    if (header_ && title == headerTitle_ && back == headerBack_ && tabs == headerTabs_) {
        if (tabs_) tabs_->refresh();
        return;
    }
    headerTitle_ = title;
    headerBack_ = back;
    headerTabs_ = tabs;
    // The old switch goes with the old header, so the pointer is cleared even if no new switch
    // follows.
    tabs_ = nullptr;
    if (tabs) {
        // The switch holds no choice of its own: it reads the setting through list() and writes it
        // back, and the page follows from the setting's change signal.
        tabs_ = new IconTabs<bool>(
            Binding<bool>{[this] { return list(); }, [this](const bool& value) { preferences_.set(listKey, value); }},
            {{false, QStringLiteral("square.grid.2x2"), QStringLiteral("Cards")},
             {true, QStringLiteral("list.bullet"), QStringLiteral("List")}});
    }
    std::optional<PaneHeader::Back> link;
    if (back) link = PaneHeader::Back{QStringLiteral("All Sources"), [this] { editor_.setSidebar(SidebarPick::of(Sidebar::sources)); }};
    auto* made = new PaneHeader(title, std::nullopt, std::move(link), tabs_);
    if (header_) {
        // The layout hands the old header's item back to us.
        delete column_->replaceWidget(header_, made);
        // Deleted later: the back link that asked for this change may still be in its click.
        header_->hide();
        header_->deleteLater();
    } else {
        // Index 0 keeps the header above the page; later headers take over the same place through
        // replaceWidget().
        column_->insertWidget(0, made);
    }
    header_ = made;
}

void BrowserView::follow() {
    rebuildHeader();
    BrowserPage page = BrowserPage::of(editor_, list());
    // With the same kind and pick the widget stays, and with it its own view state; only its
    // contents are replaced. Switching from cards to list changes the kind and so makes a new
    // page.
    if (pageView_ && page.sameView(page_)) {
        page.refresh(*pageView_);
        page_ = std::move(page);
        return;
    }
    page_ = std::move(page);
    QWidget* made = page_.make(editor_);
    // A page of nothing gets a blank widget, which fills the space below the header and can be
    // swapped out like any other page.
    if (!made) made = new QWidget;
    if (auto* empty = qobject_cast<EmptyProject*>(made)) connect(empty, &EmptyProject::addFilesAsked, this, &BrowserView::addFilesAsked);
    // The stretch of 1 gives the page all the height the header leaves.
    column_->addWidget(made, 1);
    // A page that had the keys (Return on a card opening its clips) hands them to the page that
    // follows it, before it hides and the keys would go on to the next pane.
    if (pageView_ && pageView_->isAncestorOf(window()->focusWidget()) && made->focusPolicy() != Qt::NoFocus) {
        // A hidden widget can't take the focus at once, and the layout would show this one only
        // later.
        made->show();
        made->setFocus(Qt::OtherFocusReason);
    }
    if (pageView_) {
        pageView_->hide();
        // Deleted later, since the change may have been started by a handler of the old page that
        // is still running.
        pageView_->deleteLater();
    }
    pageView_ = made;
}

void BrowserView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::pane());
}

// Any URL is let in while dragging; whether it is a local file is checked only on the drop.
void BrowserView::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void BrowserView::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void BrowserView::dropEvent(QDropEvent* event) {
    std::vector<Path> files;
    // Links that aren't local are dropped one by one: two files and a web link leave two files, a
    // web link alone leaves none and the drop is ignored.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
    if (files.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    addDropped(std::move(files));
}

void BrowserView::addDropped(std::vector<Path> files) {
    // Several files at once go straight to the plain sheet; markers are looked for only beside a
    // single file.
    if (files.size() != 1) {
        if (editor_.present) editor_.present(EditorSheets::AddFiles{std::move(files)});
        return;
    }
    // Looking for the marker file lists a folder, which may be slow: not on this thread.
    const Path recording = files.front();
    // The path is captured by value, because this function returns before the worker is done. A
    // search that throws counts as no markers, so the file can still be added as plain footage.
    QFuture<bool> looking = Workers::run([recording] {
        try {
            return Markers::find(recording).has_value();
        } catch (const std::exception&) {
            return false;
        }
    });
    Handback::whenDone(*this, looking, [this, recording](bool markers) {
        // Checked when the answer arrives, since `present` may have been set or cleared during the
        // search.
        if (!editor_.present) return;
        if (markers)
            editor_.present(EditorSheets::AddStream{recording});
        else
            editor_.present(EditorSheets::AddFiles{{recording}});
    });
}

}  // namespace tarvi
