#pragma once

#include <QWidget>

#include "app/MCP/MCPHost.h"

class QPushButton;

namespace tarvi {

// The assistant's tool call that waits for the owner: which tool, what it does and what it was
// given, with the three answers. Each answer names the question it answers, so an answer to a
// question already replaced does nothing. Main thread only.
class QuestionCard : public QWidget {
    Q_OBJECT
public:
    QuestionCard(MCPHost& host, const MCPHost::Question& question, QWidget* parent = nullptr);

    QPushButton& allow() const { return *allow_; }
    QPushButton& allowForTenMinutes() const { return *allowForTenMinutes_; }
    QPushButton& refuse() const { return *refuse_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* allow_;
    QPushButton* allowForTenMinutes_;
    QPushButton* refuse_;
};

}  // namespace tarvi
