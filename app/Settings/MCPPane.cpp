/*
 * Builds the pane's two sections once and then keeps them in step with their sources. Choices go
 * out to the host or the preferences, and the host's signals bring its changes back through
 * showProblem() and showPermissions(), so the permission pickers follow the host's table whoever
 * changed it. Claude Desktop's set-up has no such signal: desktop_ is a snapshot, taken in the
 * constructor, at each showing and after a successful setUp(), and showDesktop() must follow every
 * new one. The build methods have to run before the show methods, which fill the widgets they
 * create.
 */
#include "app/Settings/MCPPane.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QPushButton>

#include "app/Editor/Preferences.h"
#include "app/MCP/MCPHost.h"
#include "app/Settings/SettingsForm.h"
#include "app/Settings/Switch.h"
#include "app/Settings/SymbolLabel.h"
#include "app/Window/Theme.h"
#include "core/MCP/MCPServer.h"
#include "platform/system/UserError.h"

namespace tarvi {

namespace {

const char* const key = "mcp";

// Whether this program runs from where an installation puts it, so that the path written into
// Claude Desktop's config stays valid.
bool installed() {
    // The added slash makes the match end at a directory name: with /usr/local/bin as the install
    // directory, a program in /usr/local/bin2 does not count as installed.
    return ClaudeSetup::command().starts_with(std::string(TARVI_INSTALL_BIN) + "/");
}

// A position in these arrays is also the index of the matching entry in the combo boxes, so the
// boxes must be filled in this order.
constexpr auto presets = allCases<MCPPermissions::Preset>();
constexpr auto permissions = allCases<MCPPermissions::Permission>();

}  // namespace

MCPPane::MCPPane(Preferences& preferences, MCPHost& host, QWidget* parent)
    : QWidget(parent), preferences_(preferences), host_(host), desktop_(ClaudeSetup::desktop()) {
    SettingsForm* form = SettingsForm::filling(*this, size);
    buildClaude(*form->addSection(QStringLiteral("Claude")));
    buildPermissions(*form->addSection(QStringLiteral("What Claude May Do")));
    connect(&host_, &MCPHost::problemChanged, this, &MCPPane::showProblem);
    connect(&host_, &MCPHost::permissionsChanged, this, &MCPPane::showPermissions);
    // The widgets are still without their state here: the preset box, for one, has no entries
    // until showPermissions() runs.
    showProblem();
    showDesktop();
    showPermissions();
}

void MCPPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    desktop_ = ClaudeSetup::desktop();
    showDesktop();
}

void MCPPane::buildClaude(FormSection& section) {
    const QString title = QStringLiteral("Let Claude Connect");
    on_ = new Switch(title);
    // Set before the signal is connected, so that showing the stored choice does not run
    // switched() and start or stop the host. Without a stored choice the switch is off.
    on_->setChecked(preferences_.boolean(key).value_or(false));
    connect(on_, &Switch::toggled, this, &MCPPane::switched);
    section.addRow(title, on_,
                   QStringLiteral("Claude Desktop, Claude Code or another MCP app can read the open project and make "
                                  "changes you can undo, on your Claude plan. Only this computer can connect, on port ") +
                       QString::number(MCPServer::port) + QStringLiteral("."));

    problem_ = new SymbolLabel(QStringLiteral("exclamationmark.triangle.fill"), {}, SettingsForm::warning(),
                               SettingsForm::callout());
    problemRow_ = section.addWide(problem_);

    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    // The pages are picked by number in showDesktop(): 0 is set up, 1 is not set up, 2 starts
    // another copy. Adding them in another order would show the wrong state.
    state_ = new QStackedWidget;
    state_->addWidget(new SymbolLabel(QStringLiteral("checkmark.circle.fill"), QStringLiteral("Set up"),
                                      SettingsForm::good(), SettingsForm::rowFont()));
    QLabel* missing = SettingsForm::label(QStringLiteral("Not set up"), SettingsForm::rowFont(), Theme::secondary());
    other_ = SettingsForm::label(QStringLiteral("Starts another copy"), SettingsForm::rowFont(), SettingsForm::warning());
    for (QLabel* state : {missing, other_}) {
        state->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        state_->addWidget(state);
    }
    line->addWidget(state_);
    auto* install = new QPushButton(QStringLiteral("Install…"));
    install->setToolTip(QStringLiteral("Writes Tarvi into Claude Desktop's config, keeping everything else in it; the "
                                       "old file is kept beside it, ending .backup"));
    auto* menu = new QMenu(install);
    // Made without a text, which showDesktop() supplies because it depends on the state found.
    install_ = menu->addAction(QString(), this, &MCPPane::setUp);
    install->setMenu(menu);
    line->addWidget(install);
    section.addRow(QStringLiteral("Claude Desktop"), content);

    saidText_ = SettingsForm::label({}, SettingsForm::callout(), Theme::secondary());
    saidText_->setWordWrap(true);
    saidRow_ = section.addWide(saidText_);
    saidRow_->setVisible(false);

    if (!installed())
        section.addWide(new SymbolLabel(QStringLiteral("exclamationmark.triangle"),
                                        QStringLiteral("This copy is not installed: Claude would start it from where it "
                                                       "is now."),
                                        SettingsForm::warning(), SettingsForm::callout()));
}

void MCPPane::buildPermissions(FormSection& section) {
    preset_ = new QComboBox;
    // QComboBox emits activated only when the user picks an entry, not when showPermissions() sets
    // the index, so a refresh does not write back to the host.
    connect(preset_, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= presets.size()) return;  // "Custom" changes nothing
        // The table is changed as a copy and handed over whole. The boxes are then brought up to
        // date by permissionsChanged, not from here.
        MCPPermissions table = host_.permissions();
        table.use(presets[static_cast<std::size_t>(index)]);
        host_.setPermissions(std::move(table));
    });
    section.addRow(QStringLiteral("Preset"), preset_);

    QFont heading = SettingsForm::callout();
    heading.setWeight(QFont::DemiBold);
    // One pass over all tools for each kind groups them whatever their order in the list. The
    // heading is made at the first tool found, so a kind without tools leaves no empty heading.
    for (const MCPTool::Kind kind : allCases<MCPTool::Kind>()) {
        bool headed = false;
        for (const MCPTool& tool : MCPTool::all()) {
            if (tool.kind != kind) continue;
            if (!headed) {
                QLabel* title = SettingsForm::label(SettingsForm::shown(displayName(kind)), heading, Theme::secondary());
                title->setContentsMargins(0, 4, 0, 0);
                section.addWide(title);
                headed = true;
            }
            auto* picker = new QComboBox;
            for (const MCPPermissions::Permission permission : permissions) picker->addItem(SettingsForm::shown(displayName(permission)));
            // Both this lambda and tools_ hold the address of the tool, not a copy, so the list
            // behind MCPTool::all() has to outlive the pane.
            connect(picker, &QComboBox::activated, this, [this, &tool](int index) {
                if (index < 0 || static_cast<std::size_t>(index) >= permissions.size()) return;
                MCPPermissions table = host_.permissions();
                table.set(permissions[static_cast<std::size_t>(index)], tool);
                host_.setPermissions(std::move(table));
            });
            section.addRow(QString::fromStdString(tool.title()), picker, QString::fromStdString(tool.about));
            tools_.emplace_back(&tool, picker);
        }
    }
}

void MCPPane::switched(bool on) {
    preferences_.set(key, on);
    if (on) host_.start();
    else host_.stop();
}

// Setting up the config is of use only while the server runs, so success also turns the switch on,
// and its toggled signal leads to switched(). When addToDesktop() throws, the steps after it are
// skipped: desktop_ and the switch stay as they were, and the error's text takes the place of the
// success message.
void MCPPane::setUp() {
    try {
        ClaudeSetup::addToDesktop();
        desktop_ = ClaudeSetup::desktop();
        said_ = QStringLiteral("Claude Desktop is set up. Quit and open Claude Desktop again to connect.");
        showDesktop();
        on_->setChecked(true);
    } catch (const UserError& error) {
        said_ = QString::fromUtf8(error.what());
    }
    saidText_->setText(said_);
    saidRow_->setVisible(!said_.isEmpty());
}

void MCPPane::showDesktop() {
    using Kind = ClaudeSetup::State::Kind;
    state_->setCurrentIndex(desktop_.kind == Kind::thisProgram ? 0 : desktop_.kind == Kind::missing ? 1 : 2);
    other_->setToolTip(QString::fromStdString(desktop_.command));
    // The longer text stands whenever an entry exists, even one that already starts this program,
    // since choosing it then writes this copy over that entry.
    install_->setText(desktop_.kind == Kind::missing ? QStringLiteral("Claude Desktop")
                                                     : QStringLiteral("Claude Desktop, This Copy"));
}

void MCPPane::showProblem() {
    const auto& problem = host_.problem();
    problem_->setText(problem ? QString::fromStdString(*problem) : QString());
    problemRow_->setVisible(problem.has_value());
}

void MCPPane::showPermissions() {
    const MCPPermissions& table = host_.permissions();
    // Empty when the table matches no preset, as after a change to a single tool.
    const std::optional<MCPPermissions::Preset> matched = table.preset();
    {
        const QSignalBlocker quiet(preset_);
        // The list is rebuilt each time because "Custom" belongs in it only while no preset
        // matches. It comes last, so its index equals presets.size(): after three presets it would
        // be 3, which the handler in buildPermissions() turns away as no preset.
        preset_->clear();
        for (const MCPPermissions::Preset preset : presets) preset_->addItem(SettingsForm::shown(displayName(preset)));
        if (!matched) preset_->addItem(QStringLiteral("Custom"));
        preset_->setCurrentIndex(matched ? static_cast<int>(std::ranges::find(presets, *matched) - presets.begin())
                                         : static_cast<int>(presets.size()));
    }
    for (const auto& [tool, picker] : tools_) {
        const QSignalBlocker quiet(picker);
        // The position of the tool's permission in the array is its index in the picker, which was
        // filled from the same array.
        picker->setCurrentIndex(
            static_cast<int>(std::ranges::find(permissions, table.permission(*tool)) - permissions.begin()));
    }
}

}  // namespace tarvi
