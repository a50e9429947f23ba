/*
 * Builds a card that asks whether a tool call may run, and sends the answer to the host. The
 * constructor lays out the heading, the tool's description, what was asked and three buttons, all
 * from the one question it is given; each button calls MCPHost::reply with that question's id and
 * two flags. Nothing is updated later, so another question needs another card.
 */
#include "app/Window/Inspector/QuestionCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Theme.h"
#include "core/MCP/MCPTool.h"

namespace tarvi {

namespace {

constexpr double fillOpacity = 0.12;
constexpr int mostAskedLines = 3;
constexpr int iconSide = 14;

QPushButton* answer(const QString& title, const QString& help) {
    auto* button = new QPushButton(title);
    button->setFont(Theme::small());
    button->setToolTip(help);
    return button;
}

}  // namespace

QuestionCard::QuestionCard(MCPHost& host, const MCPHost::Question& question, QWidget* parent)
    : QWidget(parent),
      allow_(answer(QStringLiteral("Allow"), QString())),
      allowForTenMinutes_(
          answer(QStringLiteral("Allow for 10 Minutes"), QStringLiteral("This tool runs without asking for ten minutes"))),
      refuse_(answer(QStringLiteral("Don't Allow"), QString())) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(6);

    // The tool may be null: the heading then ends without a title and the description is left out.
    const MCPTool* tool = question.tool;
    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    auto* icon = new QLabel;
    icon->setPixmap(SymbolIcons::icon(u"questionmark.bubble", iconSide, Theme::text()).pixmap(iconSide));
    heading->addWidget(icon, 0, Qt::AlignTop);
    const QString title = tool ? QString::fromStdString(tool->title()) : QString();
    heading->addWidget(themedText(QStringLiteral("Claude asks to use ") + title, Theme::text(), semiboldFont()), 1);
    column->addLayout(heading);
    if (tool) column->addWidget(themedText(QString::fromStdString(tool->about), Theme::secondary(), Theme::small()));
    if (!question.asked.empty()) {
        QLabel* asked = themedText(QString::fromStdString(question.asked), Theme::tertiary(), Theme::small());
        // Long text is cut off rather than letting the card grow: at a line spacing of 15 the
        // label is at most 45 high.
        asked->setMaximumHeight(mostAskedLines * asked->fontMetrics().lineSpacing());
        column->addWidget(asked);
    }

    // The answer that lets the call run stands out in the accent colour.
    QPalette accent = allow_->palette();
    accent.setColor(QPalette::Button, Theme::accent());
    accent.setColor(QPalette::ButtonText, Qt::white);
    allow_->setPalette(accent);
    allow_->setDefault(true);
    auto* answers = new QHBoxLayout;
    answers->setSpacing(6);
    for (QPushButton* button : {allow_, allowForTenMinutes_, refuse_}) answers->addWidget(button);
    answers->addStretch(1);
    // The buttons were made without a parent; joining the card's layout here makes them its
    // children.
    column->addLayout(answers);

    // The id is copied because the question need not outlive the constructor, while the host is
    // captured by reference and must outlive the card's buttons.
    const Uuid id = question.id;
    // The first flag lets the call run and the second extends that to ten minutes, so only the
    // middle button sets both.
    connect(allow_, &QPushButton::clicked, this, [&host, id] { host.reply(id, true, false); });
    connect(allowForTenMinutes_, &QPushButton::clicked, this, [&host, id] { host.reply(id, true, true); });
    connect(refuse_, &QPushButton::clicked, this, [&host, id] { host.reply(id, false, false); });
}

// Paints only the background; the labels and buttons are child widgets and draw themselves over
// it.
void QuestionCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::faded(Theme::picked(), fillOpacity));
}

}  // namespace tarvi
