#pragma once

#include <QWidget>

#include <utility>
#include <vector>

#include "app/MCP/ClaudeSetup.h"

class QComboBox;
class QLabel;
class QStackedWidget;

namespace tarvi {

class FormSection;
class MCPHost;
class Preferences;
class SymbolLabel;
class Switch;
struct MCPTool;

// The settings' MCP tab: the switch of the assistant's server ("mcp") with the reason it could not
// listen, Claude Desktop's set-up, and what the assistant may do (a preset, or a permission per
// tool), changed in place on the host, which saves it. Main thread only.
class MCPPane : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize size{520, 560};

    MCPPane(Preferences& preferences, MCPHost& host, QWidget* parent = nullptr);

protected:
    // Claude Desktop's config may have changed while the pane was away.
    void showEvent(QShowEvent* event) override;

private:
    void buildClaude(FormSection& section);
    void buildPermissions(FormSection& section);
    void switched(bool on);
    void setUp();
    void showDesktop();
    void showProblem();
    void showPermissions();

    Preferences& preferences_;
    MCPHost& host_;
    ClaudeSetup::State desktop_;
    QString said_;

    Switch* on_ = nullptr;
    QWidget* problemRow_ = nullptr;
    SymbolLabel* problem_ = nullptr;
    QStackedWidget* state_ = nullptr;
    QLabel* other_ = nullptr;
    QAction* install_ = nullptr;
    QWidget* saidRow_ = nullptr;
    QLabel* saidText_ = nullptr;
    QComboBox* preset_ = nullptr;
    std::vector<std::pair<const MCPTool*, QComboBox*>> tools_;
};

}  // namespace tarvi
