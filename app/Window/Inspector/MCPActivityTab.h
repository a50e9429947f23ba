#pragma once

#include <QPointer>
#include <QWidget>

#include "app/Editor/Preferences.h"
#include "app/MCP/MCPHost.h"
#include "app/Window/Inspector/QuestionCard.h"

class QVBoxLayout;

namespace tarvi {

class ActivityLog;
class Editor;

// The assistant's side of the project: the tool call waiting for the owner's answer, over the log
// of the assistant's calls. Every window shows the same host; only the calls that changed this
// window's project can be undone here. Main thread only.
class MCPActivityTab : public QWidget {
    Q_OBJECT
public:
    explicit MCPActivityTab(Editor& editor, MCPHost& host = MCPHost::shared(),
                            Preferences& preferences = Preferences::shared(), QWidget* parent = nullptr);

    // The card of the waiting call; null when none waits.
    QuestionCard* card() const { return card_; }
    ActivityLog& log() const { return *log_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showQuestion();
    // The sentence of the empty log, by whether the assistant may connect, read afresh each time
    // the tab is shown.
    void sayWhyEmpty();

    MCPHost& host_;
    Preferences& preferences_;
    QVBoxLayout* column_;
    QPointer<QuestionCard> card_;
    ActivityLog* log_;
};

}  // namespace tarvi
