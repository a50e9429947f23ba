/*
 * Turns the sidebar's pick into a page description, then into a widget. of() settles the kind
 * first and gathers clips and source only for the picks that need them; make() builds the view for
 * that kind, and refresh() passes newer contents to a view already built. The description holds
 * copies of its clips and source, so it stays valid when the project changes. The kind and the
 * optional source must agree, because make() and refresh() read the source unchecked for a
 * whole-source page.
 */
#include "app/Window/Browser/BrowserPage.h"

#include <QLabel>

#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Editor/Keys.h"
#include "app/Window/Browser/ClipCards.h"
#include "app/Window/Browser/EmptyProject.h"
#include "app/Window/Browser/SourceCards.h"
#include "app/Window/Browser/WholeSourceGrid.h"
#include "app/Window/Library/Listener.h"
#include "app/Window/Library/PlaybookCards.h"
#include "app/Window/Library/SoundBrowser.h"
#include "app/Window/PanePlaceholder.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

using Kind = BrowserPage::Kind;
using Sidebar = SidebarPick::Kind;

QLabel* centredLine(const QString& text) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Theme::secondary());
    label->setPalette(colours);
    return label;
}

}  // namespace

BrowserPage BrowserPage::of(const Editor& editor, bool list) {
    const Project& project = editor.project();
    BrowserPage page;
    page.pick = editor.sidebar();
    const Sidebar chosen = page.pick.kind;
    // Decided before the clips are looked at, and only for these three picks: favourites in a
    // project without sources still end up as noClips.
    if (project.sources.empty() && (chosen == Sidebar::sources || chosen == Sidebar::clips || chosen == Sidebar::videos)) {
        page.kind = Kind::emptyProject;
        return page;
    }
    switch (chosen) {
    case Sidebar::source:
    case Sidebar::clips:
    case Sidebar::favourites:
    case Sidebar::missing: {
        page.clips = editor.browsed();
        if (chosen == Sidebar::source && page.pick.source) {
            // The pick can name a source the project has lost; `whole` then stays empty, which
            // leads to the page of nothing below if there are no clips either.
            if (const Source* source = project.source(*page.pick.source)) page.whole = *source;
        }
        // Without clips, a source's page falls back to the whole source, or to nothing if that is
        // gone, while the other three picks say that there are no clips. The Cards/List choice
        // counts only when there are clips to show.
        if (chosen == Sidebar::source && page.clips.empty())
            page.kind = page.whole ? Kind::wholeSource : Kind::nothing;
        else if (page.clips.empty())
            page.kind = Kind::noClips;
        else
            page.kind = list ? Kind::clipList : Kind::clipCards;
        // The list takes no leading source card, so after this `whole` is set only for clipCards
        // and wholeSource.
        if (page.kind == Kind::clipList) page.whole.reset();
        break;
    }
    // From here on the pick alone decides the kind: `clips` and `whole` stay empty and `list` has
    // no effect.
    case Sidebar::sources: page.kind = Kind::sourceCards; break;
    case Sidebar::videos: page.kind = Kind::videoList; break;
    case Sidebar::ideas: page.kind = Kind::ideaCards; break;
    case Sidebar::bookmarks: page.kind = Kind::bookmarkList; break;
    case Sidebar::layouts: page.kind = Kind::layouts; break;
    case Sidebar::generators: page.kind = Kind::generators; break;
    case Sidebar::playbooks: page.kind = Kind::playbooks; break;
    case Sidebar::sounds: page.kind = Kind::sounds; break;
    case Sidebar::music: page.kind = Kind::music; break;
    case Sidebar::toolkit: page.kind = Kind::toolkit; break;
    }
    return page;
}

// No parent is passed to the new view, so the caller has to take ownership, for instance by adding
// it to a layout.
QWidget* BrowserPage::make(Editor& editor) const {
    const QColor& fill = Theme::pane();
    switch (kind) {
    case Kind::emptyProject: return new EmptyProject(editor);
    case Kind::noClips: return centredLine(QStringLiteral("No clips here"));
    case Kind::nothing: return nullptr;
    case Kind::sourceCards: return new SourceCards(editor);
    case Kind::clipCards: {
        auto* cards = new ClipCards(editor);
        // Unlike the other views, the cards are built empty and filled by the same call that
        // refresh() uses later.
        cards->show(clips, whole);
        return cards;
    }
    // of() picks this kind only when `whole` is set, so it can be read without a check.
    case Kind::wholeSource: return new WholeSourceGrid(editor, *whole);
    // Pages still to come: each stands in under its name until it is built.
    case Kind::clipList: return new PanePlaceholder(QStringLiteral("Clip List"), fill);
    case Kind::videoList: return new PanePlaceholder(QStringLiteral("Video List"), fill);
    case Kind::bookmarkList: return new PanePlaceholder(QStringLiteral("Bookmark List"), fill);
    case Kind::ideaCards: return new PanePlaceholder(QStringLiteral("Idea Cards"), fill);
    case Kind::toolkit: return new PanePlaceholder(QStringLiteral("Toolkit"), fill);
    case Kind::layouts: return new PlaybookCards(editor, PlaybookCards::Kind::layouts, Keys::shared());
    case Kind::generators: return new PlaybookCards(editor, PlaybookCards::Kind::generators, Keys::shared());
    case Kind::playbooks: return new PlaybookCards(editor, PlaybookCards::Kind::overlays, Keys::shared());
    case Kind::sounds: return new SoundBrowser(editor, false, Listener::standard());
    case Kind::music: return new SoundBrowser(editor, true, Listener::standard());
    }
    // Every kind returns above; this is reached only by a value outside the enum.
    return nullptr;
}

// Goes by the widget's actual class, not by `kind`. Views of other classes are left as they are.
// The caller must have checked sameView() first: a WholeSourceGrid handed a page without a source
// would read an empty optional.
void BrowserPage::refresh(QWidget& view) const {
    if (auto* cards = qobject_cast<ClipCards*>(&view))
        cards->show(clips, whole);
    else if (auto* sources = qobject_cast<SourceCards*>(&view))
        sources->refresh();
    else if (auto* single = qobject_cast<WholeSourceGrid*>(&view))
        single->show(*whole);
}

}  // namespace tarvi
