/*
 * Builds a scrolling column of the request composer, the suggested prompts and three titled groups
 * of kit cards. The composer and the prompts meet in one draft: the composer is bound to it, and a
 * clicked suggestion replaces it. Changes in the editor's project, picks, held item or open video
 * refresh the kit cards only, through the list filled while the groups are built.
 */
#include "app/Window/Browser/ToolkitPage.h"

#include <QVBoxLayout>

#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Window/Browser/KitCard.h"
#include "app/Window/Browser/PageLabel.h"
#include "app/Window/Browser/RequestComposer.h"
#include "app/Window/Browser/TryPrompts.h"
#include "app/Window/Browser/WideColumns.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int margin = 12;
constexpr int spacing = 16;
constexpr int groupSpacing = 8;

}  // namespace

ToolkitPage::ToolkitPage(Editor& editor, QWidget* parent) : QScrollArea(parent), editor_(editor) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette colours = viewport()->palette();
    colours.setColor(QPalette::Window, Theme::pane());
    viewport()->setPalette(colours);
    // The viewport paints the pane colour and the content leaves its own fill off, so the colour
    // shows between the widgets.
    viewport()->setAutoFillBackground(true);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(spacing);
    composer_ = new RequestComposer(editor_, Binding<PromptDraft>::to(request_));
    column->addWidget(composer_);
    prompts_ = new TryPrompts(editor_, [this](const std::string& text) {
        // This changes the draft from outside the composer, so the composer has to be refreshed to
        // show the new text.
        request_ = PromptDraft(text);
        composer_->refresh();
    });
    column->addWidget(prompts_);
    column->addWidget(group(QStringLiteral("Footage"), {Kit::Scope::clips, Kit::Scope::stretch}));
    column->addWidget(group(QStringLiteral("Videos"), {Kit::Scope::project, Kit::Scope::video}));
    column->addWidget(group(QStringLiteral("Library"), {Kit::Scope::library}));
    // Takes up the spare height on a tall page, so the groups stay together at the top.
    column->addStretch(1);
    setWidget(content);
    for (auto signal : {&Editor::projectChanged, &Editor::pickedClipsChanged, &Editor::heldChanged,
                        &Editor::openVideoChanged})
        connect(&editor_, signal, this, &ToolkitPage::refreshCards);
}

// Cards follow the order of the toolkit's kits, not that of the scopes given. A kit whose scope is
// passed to no group gets no card.
QWidget* ToolkitPage::group(const QString& title, const std::vector<Kit::Scope>& scopes) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(groupSpacing);
    column->addWidget(pageLabel(title, Theme::title(), Theme::secondary()));
    auto* grid = new WideColumns;
    for (const Kit& kit : Toolkit::kits()) {
        if (std::ranges::find(scopes, kit.scope) == scopes.end()) continue;
        auto* card = new KitCard(editor_, kit);
        cards_.push_back(card);
        grid->addWidget(card);
    }
    column->addLayout(grid);
    return box;
}

void ToolkitPage::refreshCards() {
    for (KitCard* card : cards_) card->refresh();
}

}  // namespace tarvi
