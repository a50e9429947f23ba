/*
 * Stacks a card for the host's waiting question above the activity log. The host's questionChanged
 * signal replaces the card, while the log's empty sentence is chosen from the preferences.
 */
#include "app/Window/Inspector/MCPActivityTab.h"

#include <QVBoxLayout>

#include "app/Window/Inspector/ActivityLog.h"
#include "app/Window/Inspector/QuestionCard.h"

namespace tarvi {

MCPActivityTab::MCPActivityTab(Editor& editor, MCPHost& host, Preferences& preferences, QWidget* parent)
    : QWidget(parent),
      host_(host),
      preferences_(preferences),
      column_(new QVBoxLayout(this)),
      log_(new ActivityLog(editor, host)) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    column_->addWidget(log_, 1);
    connect(&host_, &MCPHost::questionChanged, this, &MCPActivityTab::showQuestion);
    showQuestion();
    sayWhyEmpty();
}

void MCPActivityTab::showQuestion() {
    if (card_) {
        // An answer given on the card itself leads here.
        card_->hide();
        // Deleted only once control is back in the event loop, because the card's own handler may
        // still be running; hiding it first keeps it from showing beside its successor.
        card_->deleteLater();
        card_ = nullptr;
    }
    if (const auto& question = host_.question()) {
        card_ = new QuestionCard(host_, *question);
        column_->insertWidget(0, card_);
    }
}

void MCPActivityTab::sayWhyEmpty() {
    // A preference that was never set counts as not connected.
    log_->setEmptyText(preferences_.boolean("mcp").value_or(false) ? QStringLiteral("Nothing from Claude yet")
                                                                   : QStringLiteral("Claude is not connected: Settings ▸ MCP"));
}

void MCPActivityTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    sayWhyEmpty();
}

}  // namespace tarvi
