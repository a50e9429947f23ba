/*
 * Builds a header with a tab strip over a stack of pages, one for each row of tabRows, and keeps
 * them in step with the editor. A click on the strip only writes the editor's inspector tab; the
 * page turns when one of the connected signals leads to refresh(), which reads that tab back.
 * followInspecting() compares what the editor inspects with the copy in inspecting_, and on a
 * change shows or hides tab buttons and leaves a tab that is no longer offered.
 */
#include "app/Window/Inspector/InspectorView.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include <array>
#include <memory>

#include "app/Editor/Editor.h"
#include "app/Editor/LibraryNews.h"
#include "app/Window/Controls/IconButton.h"
#include "app/Window/Controls/PaneHeader.h"
#include "app/Window/Inspector/AskTab.h"
#include "app/Window/Inspector/CaptionsTab.h"
#include "app/Window/Inspector/LengthText.h"
#include "app/Window/Inspector/MCPActivityTab.h"
#include "app/Window/Inspector/PickedInspector.h"
#include "app/Window/Inspector/TranscriptView.h"
#include "app/Window/Theme.h"

namespace tarvi {
namespace {

struct TabRow {
    InspectorTab tab;
    const char* symbol;
    const char* help;
};

// The strip's buttons, the stacked pages and pageIndex() all go by position in this array, so a
// new tab needs a row here as well as its case in tabPage() and shows().
constexpr std::array tabRows{
    TabRow{InspectorTab::inspector, "info.circle", "Inspector"},
    TabRow{InspectorTab::transcript, "text.alignleft", "Transcript"},
    TabRow{InspectorTab::captions, "captions.bubble", "Captions"},
    TabRow{InspectorTab::ask, "sparkles", "Ask"},
    TabRow{InspectorTab::mcp, "point.3.connected.trianglepath.dotted", "MCP Activity"},
};

int pageIndex(InspectorTab tab) {
    for (std::size_t index = 0; index < tabRows.size(); ++index)
        if (tabRows[index].tab == tab) return static_cast<int>(index);
    // A tab without a row falls back to the first page, the inspector.
    return 0;
}

std::unique_ptr<QWidget> tabPage(Editor& editor, InspectorTab tab) {
    switch (tab) {
        case InspectorTab::inspector: return std::make_unique<PickedInspector>(editor);
        case InspectorTab::transcript: return std::make_unique<TranscriptView>(editor);
        case InspectorTab::captions: return std::make_unique<CaptionsTab>(editor);
        case InspectorTab::ask: return std::make_unique<AskTab>(editor);
        case InspectorTab::mcp: return std::make_unique<MCPActivityTab>(editor);
    }
    return std::make_unique<PickedInspector>(editor);
}

}  // namespace

InspectorView::InspectorView(Editor& editor, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      strip_(nullptr),
      header_(nullptr),
      pages_(new QStackedWidget(this)),
      inspecting_(editor.inspecting()) {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Theme::pane());
    setPalette(colours);
    setFont(Theme::font());

    // Every tab has its button; those the strip does not offer at present are hidden.
    std::vector<IconTabs<InspectorTab>::Tab> tabs;
    for (const TabRow& row : tabRows) tabs.push_back({row.tab, QString::fromUtf8(row.symbol), QString::fromUtf8(row.help)});
    strip_ = new IconTabs<InspectorTab>(
        {[this] { return editor_.inspectorTab(); }, [this](const InspectorTab& tab) { editor_.setInspectorTab(tab); }},
        std::move(tabs));
    header_ = new PaneHeader(QString(), std::nullopt, std::nullopt, strip_, this);

    // The stacked widget owns each page from here on. Adding them in the order of tabRows is what
    // makes pageIndex() valid as an index into the stack.
    for (const TabRow& row : tabRows) pages_->addWidget(tabPage(editor_, row.tab).release());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);
    column->addWidget(pages_, 1);

    for (auto signal : {&Editor::inspectorChanged, &Editor::projectChanged, &Editor::heldChanged,
                        &Editor::pickedClipsChanged, &Editor::picksChanged, &Editor::openVideoChanged})
        connect(&editor_, signal, this, &InspectorView::refresh);
    // Qt runs slots in the order they were connected, so on inspectorChanged the header and page
    // are refreshed before this one may choose another tab.
    connect(&editor_, &Editor::inspectorChanged, this, &InspectorView::followInspecting);
    // Headings name shots and overlays by their library playbook's name.
    connect(&LibraryNews::shared(), &LibraryNews::changed, this, &InspectorView::refresh);
    // The signals tell only of later changes, so the first state is applied by hand.
    showStripTabs();
    refresh();
}

bool InspectorView::shows(InspectorTab tab) const {
    switch (tab) {
        case InspectorTab::transcript: return editor_.inspecting() == Inspecting::browser;
        case InspectorTab::captions: return editor_.inspecting() == Inspecting::timeline;
        case InspectorTab::inspector:
        case InspectorTab::ask:
        case InspectorTab::mcp: return true;
    }
    return true;
}

QWidget& InspectorView::page(InspectorTab tab) const { return *pages_->widget(pageIndex(tab)); }

// With the transcript open, a move from browser to timeline makes shows() false for it, and the
// inspector tab is chosen instead. The new state is stored before the tab is set, so a signal
// raised by that call returns at the first line.
void InspectorView::followInspecting() {
    if (editor_.inspecting() == inspecting_) return;
    inspecting_ = editor_.inspecting();
    showStripTabs();
    if (!shows(editor_.inspectorTab())) editor_.setInspectorTab(InspectorTab::inspector);
}

void InspectorView::showStripTabs() {
    // Button and row share an index because the strip was built from the same array.
    for (std::size_t index = 0; index < tabRows.size(); ++index)
        strip_->buttons()[index]->setVisible(shows(tabRows[index].tab));
}

void InspectorView::refresh() {
    const Heading shown = heading();
    header_->setTitle(shown.title);
    header_->setSubtitle(shown.length ? std::optional(lengthText(*shown.length)) : std::nullopt);
    strip_->refresh();
    pages_->setCurrentIndex(pageIndex(editor_.inspectorTab()));
}

}  // namespace tarvi
