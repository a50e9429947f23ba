#include "app/Window/Inspector/ClipActions.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

#include "app/Editor/Editor.h"
#include "app/Window/Controls/MenuButton.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"

namespace tarvi {

ClipActions::ClipActions(Editor& editor, std::vector<Uuid> clips, QWidget* parent)
    : QWidget(parent), editor_(editor), clips_(std::move(clips)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    describe_ = new QPushButton(SymbolIcons::icon(u"sparkles", 14, Theme::text()), QString());
    describe_->setToolTip(QStringLiteral("Describe with the model for light work; it says what it costs first"));
    connect(describe_, &QPushButton::clicked, this, [this] { editor_.describeClips(clips_, true); });
    row->addWidget(describe_);

    auto* copy = new QPushButton(SymbolIcons::icon(u"doc.on.doc", 14, Theme::text()), QString());
    copy->setToolTip(QStringLiteral("Copy Prompt for “Describe Clips”"));
    connect(copy, &QPushButton::clicked, this, &ClipActions::copyPrompt);
    row->addWidget(copy);
    row->addStretch(1);

    auto* transcribe = new MenuButton;
    transcribe->setText(QStringLiteral("Transcribe"));
    auto* menu = new QMenu(transcribe);
    menu->addAction(QStringLiteral("On This Computer"), this, [this] { editor_.transcribe(clips_, false); });
    menu->addAction(QStringLiteral("With Scribe…"), this, [this] { editor_.transcribe(clips_, true); });
    transcribe->setMenu(menu);
    row->addWidget(transcribe);
    setClips(std::move(clips_));
}

void ClipActions::setClips(std::vector<Uuid> clips) {
    clips_ = std::move(clips);
    describe_->setText(clips_.size() == 1 ? QStringLiteral("Describe…") : QStringLiteral("Describe %1…").arg(clips_.size()));
}

void ClipActions::copyPrompt() {
    std::string tags;
    for (const Uuid& id : clips_) {
        const Clip* clip = editor_.clip(id);
        if (!clip) continue;
        if (!tags.empty()) tags += ", ";
        tags += clip->tag();
    }
    editor_.copyPrompt(KitId::describeClips, tags);
}

}  // namespace tarvi
