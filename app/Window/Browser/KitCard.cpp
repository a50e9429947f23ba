/*
 * Lays out a card for one kit and decides what its buttons do now. The static functions turn a kit
 * and the editor's state into an action, a badge and the words shown; the constructor builds just
 * the widgets the kit can use, and refresh() sets them to the current state. The action is worked
 * out in refresh() and kept in action_, so a click runs what the last refresh found. The copy
 * button instead reads the picks at the click.
 */
#include "app/Window/Browser/KitCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Window/Browser/ExistingClips.h"
#include "app/Window/Browser/PageLabel.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int kitRowSpacing = 6;
constexpr int kitIconSide = 13;

// These are the kits for which action() opens the Ask tab. The two lists must agree, or the
// button's label would not match what a click does.
bool opensAsk(KitId id) { return id == KitId::ideas || id == KitId::cutToInstruction || id == KitId::reviseCuts; }

QPushButton* smallButton(const QString& title, QStringView symbol) {
    auto* button = new QPushButton(SymbolIcons::icon(symbol, kitIconSide, Theme::text()), title);
    button->setFont(Theme::small());
    return button;
}

}  // namespace

// An empty function means that the kit cannot run now, and refresh() tests for it to choose
// between the button and the waiting line. Clip ids are captured by value, so a returned action
// keeps working on the clips found when it was made, even if the picks change afterwards.
std::function<void()> KitCard::action(Editor& editor, const Kit& kit) {
    if (!kit.inApp) return {};
    switch (kit.id) {
    case KitId::transcribe: {
        std::vector<Uuid> clips = editor.clipsActedOn();
        if (clips.empty()) return {};
        return [&editor, clips] { editor.transcribe(clips, false); };
    }
    case KitId::describeClips: {
        std::vector<Uuid> clips = editor.clipsActedOn();
        // With no clips acted on, falls back to the clips that have no summary or a summary
        // without a title. If the project has none of those either, the list stays empty and there
        // is no action.
        if (clips.empty())
            for (const Clip& clip : editor.project().clips)
                if (!clip.summary || clip.summary->title.empty()) clips.push_back(clip.id);
        if (clips.empty()) return {};
        return [&editor, clips] { editor.describeClips(clips, true); };
    }
    case KitId::ideas:
    case KitId::cutToInstruction:
    case KitId::reviseCuts: return [&editor] { editor.setInspectorTab(InspectorTab::ask); };
    case KitId::look:
        // Only the presence of an open video is checked here; the action itself captures nothing
        // but the editor.
        if (!editor.video()) return {};
        return [&editor] { editor.lookByAI(); };
    case KitId::sound:
        if (!editor.video()) return {};
        return [&editor] { editor.soundByAI(); };
    default: return {};
    }
}

// The library and video scopes return at once; the other three leave the switch and are named by
// the tags of the clips acted on, such as two tags joined by a comma, or "every clip" when there
// are none.
QString KitCard::picked(const Editor& editor, const Kit& kit) {
    switch (kit.scope) {
    case Kit::Scope::library: return QStringLiteral("the library");
    case Kit::Scope::video:
        return editor.video() ? QString::fromStdString(editor.video()->tag()) : QStringLiteral("the open video");
    case Kit::Scope::clips:
    case Kit::Scope::stretch:
    case Kit::Scope::project: break;
    }
    QStringList tags;
    for (const Clip* clip : existingClips(editor.project(), editor.clipsActedOn()))
        tags.push_back(QString::fromStdString(clip->tag()));
    return tags.isEmpty() ? QStringLiteral("every clip") : tags.join(QStringLiteral(", "));
}

// A kit offered both in the app and over MCP, or in neither, gets no badge.
QString KitCard::badge(const Kit& kit) {
    if (kit.inApp && !kit.overMCP) return QStringLiteral("App AI Only");
    if (kit.overMCP && !kit.inApp) return QStringLiteral("MCP Only");
    return {};
}

// The cases listed here are those action() can run, so for them a missing action is put down to a
// missing video or pick. A kit newly handled in action() must be added here too, or its line goes
// on saying that it is not built.
QString KitCard::waiting(const Kit& kit) {
    switch (kit.id) {
    case KitId::transcribe:
    case KitId::describeClips:
    case KitId::ideas:
    case KitId::cutToInstruction:
    case KitId::reviseCuts:
    case KitId::look:
    case KitId::sound:
        return kit.scope == Kit::Scope::video ? QStringLiteral("Open a video first") : QStringLiteral("Pick clips first");
    default: return QStringLiteral("Not built yet");
    }
}

KitCard::KitCard(Editor& editor, Kit kit, QWidget* parent)
    : RaisedPanel(false, parent), editor_(editor), kit_(std::move(kit)) {
    setMinimumHeight(leastHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(kitRowSpacing);

    auto* header = new QHBoxLayout;
    header->setSpacing(kitRowSpacing);
    auto* icon = new QLabel;
    icon->setPixmap(SymbolIcons::icon(kit_.inApp ? u"sparkles" : u"point.3.connected.trianglepath.dotted",
                                      kitIconSide, Theme::accent())
                        .pixmap(kitIconSide));
    header->addWidget(icon);
    header->addWidget(pageLabel(QString::fromStdString(kit_.name), semibold(Theme::font()), Theme::text()));
    header->addStretch(1);
    if (const QString text = badge(kit_); !text.isEmpty()) header->addWidget(new Badge(text, 5));
    column->addLayout(header);

    column->addWidget(pageLabel(QString::fromStdString(kit_.does), Theme::font(), Theme::text(), true));
    auto* place = new QHBoxLayout;
    place->setSpacing(4);
    auto* turn = new QLabel;
    turn->setPixmap(SymbolIcons::icon(u"arrow.turn.down.right", 11, Theme::secondary()).pixmap(11));
    place->addWidget(turn);
    place->addWidget(pageLabel(QString::fromStdString(kit_.place), Theme::small(), Theme::secondary(), true), 1);
    column->addLayout(place);
    // Takes up the spare height, so the buttons stay at the bottom of a card taller than its text.
    column->addStretch(1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(kitRowSpacing);
    // The run button and the waiting line are made together or not at all, which is why refresh()
    // tests run_ alone before using both.
    if (kit_.inApp) {
        run_ = smallButton(opensAsk(kit_.id) ? QStringLiteral("Open in Ask") : QStringLiteral("Run…"), u"sparkles");
        run_->setToolTip(QStringLiteral("Runs it on what is picked, saying what it costs first"));
        connect(run_, &QPushButton::clicked, this, [this] {
            // The action may change what the card shows; it runs from a copy.
            if (const std::function<void()> act = action_) act();
        });
        actions->addWidget(run_);
        waiting_ = pageLabel(waiting(kit_), Theme::small(), Theme::tertiary());
        actions->addWidget(waiting_);
    }
    actions->addStretch(1);
    if (kit_.overMCP) {
        copy_ = smallButton(QStringLiteral("Copy Prompt"), u"doc.on.doc");
        connect(copy_, &QPushButton::clicked, this,
                [this] { editor_.copyPrompt(kit_.id, picked(editor_, kit_).toStdString()); });
        actions->addWidget(copy_);
    }
    column->addLayout(actions);
    // Comes last because it sets the visibility and tooltip of the widgets made above.
    refresh();
}

// Exactly one of the run button and the waiting line is left visible. This must be called after
// the picks or the open video change, since action_ otherwise still holds the earlier clips.
void KitCard::refresh() {
    if (run_) {
        action_ = action(editor_, kit_);
        run_->setVisible(static_cast<bool>(action_));
        waiting_->setVisible(!action_);
    }
    if (copy_) copy_->setToolTip(QStringLiteral("The request for Claude Desktop, about ") + picked(editor_, kit_));
}

}  // namespace tarvi
