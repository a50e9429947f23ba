/*
 * Keeps two pages in a stack, a notice at index 0 and a scroll area of cards at index 1, and shows
 * one or the other by whether the project has ideas. A change of the project throws the whole grid
 * of cards away and builds a new one instead of patching the old. cards() holds no list of its own
 * but reads the cards back from the grid's layout.
 */
#include "app/Window/Browser/IdeaCards.h"

#include <QScrollArea>

#include "app/Editor/Editor.h"
#include "app/Window/Browser/EmptyPage.h"
#include "app/Window/Browser/IdeaCard.h"
#include "app/Window/Browser/WideColumns.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int margin = 12;

}  // namespace

IdeaCards::IdeaCards(Editor& editor, QWidget* parent) : QStackedWidget(parent), editor_(editor) {
    addWidget(new EmptyPage(QStringLiteral("No ideas waiting"), QStringLiteral("Find Ideas…"),
                            [&editor] { editor.setInspectorTab(InspectorTab::ask); }, true));
    scroll_ = new QScrollArea;
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to the cards' buttons, not to the area round them.
    scroll_->setFocusPolicy(Qt::NoFocus);
    QPalette colours = scroll_->viewport()->palette();
    colours.setColor(QPalette::Window, Theme::pane());
    scroll_->viewport()->setPalette(colours);
    scroll_->viewport()->setAutoFillBackground(true);
    addWidget(scroll_);
    // follow() takes the old grid out of scroll_, so the scroll area must exist before the first
    // call.
    connect(&editor_, &Editor::projectChanged, this, &IdeaCards::follow);
    follow();
}

QList<IdeaCard*> IdeaCards::cards() const {
    QList<IdeaCard*> shown;
    if (!grid_) return shown;
    for (int index = 0; index < grid_->layout()->count(); ++index)
        shown.push_back(qobject_cast<IdeaCard*>(grid_->layout()->itemAt(index)->widget()));
    return shown;
}

void IdeaCards::follow() {
    // A project without a list of ideas counts as one with an empty list.
    const std::vector<Idea> ideas = editor_.project().ideas.value_or(std::vector<Idea>{});
    // The old cards go once the event that changed the project has ended: one of their buttons
    // may be what changed it.
    if (QWidget* old = scroll_->takeWidget()) old->deleteLater();
    auto* grid = new QWidget;
    // The grid paints no fill of its own, so the viewport's pane colour shows between the cards.
    grid->setAutoFillBackground(false);
    auto* columns = new WideColumns(grid);
    columns->setContentsMargins(margin, margin, margin, margin);
    // Walks from the back: ideas stored as 0, 1, 2 become cards 2, 1, 0.
    for (auto idea = ideas.rbegin(); idea != ideas.rend(); ++idea) columns->addWidget(new IdeaCard(editor_, *idea));
    scroll_->setWidget(grid);
    grid_ = grid;
    setCurrentIndex(ideas.empty() ? 0 : 1);
}

}  // namespace tarvi
