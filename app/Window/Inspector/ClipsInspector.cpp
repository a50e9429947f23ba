#include "app/Window/Inspector/ClipsInspector.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Window/Controls/InspectorSection.h"
#include "app/Window/Inspector/ClipActions.h"
#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Inspector/LengthText.h"
#include "app/Window/Inspector/LivePicked.h"

namespace tarvi {

ClipsInspector::ClipsInspector(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new InspectorSection(QStringLiteral("Clips"), false, [this] { return content(); }));
    connect(&editor_, &Editor::projectChanged, this, &ClipsInspector::refresh);
    connect(&editor_, &Editor::pickedClipsChanged, this, &ClipsInspector::refresh);
}

std::unique_ptr<QWidget> ClipsInspector::content() {
    auto widget = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(widget.get());
    column->setContentsMargins(0, 0, 0, 0);
    auto* rows = new QWidget;
    QFormLayout* form = inspectorForm(*rows);
    picked_ = formValue(QString());
    together_ = formValue(QString());
    described_ = formValue(QString());
    form->addRow(secondaryText(QStringLiteral("Picked")), picked_);
    form->addRow(secondaryText(QStringLiteral("Together")), together_);
    form->addRow(secondaryText(QStringLiteral("Described")), described_);
    column->addWidget(rows);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 4);
    const auto button = [this, buttons](const QString& title, auto action) {
        auto* made = new QPushButton(title);
        connect(made, &QPushButton::clicked, this, action);
        buttons->addWidget(made);
    };
    button(QStringLiteral("Add to End"), [this] { editor_.addToEnd(); });
    button(QStringLiteral("New Video"), [this] { editor_.newVideoFromSelection(); });
    button(QStringLiteral("Favourite"), [this] {
        std::vector<Uuid> ids;
        for (const Clip* clip : livePicked(editor_)) ids.push_back(clip->id);
        editor_.rate(ids, 1);
    });
    buttons->addStretch(1);
    column->addLayout(buttons);
    actions_ = new ClipActions(editor_, {});
    actions_->setContentsMargins(12, 0, 12, 8);
    column->addWidget(actions_);
    rows_ = widget.get();
    refresh();
    return widget;
}

void ClipsInspector::refresh() {
    if (!rows_) return;
    const std::vector<const Clip*> clips = livePicked(editor_);
    double together = 0;
    std::size_t described = 0;
    std::vector<Uuid> ids;
    ids.reserve(clips.size());
    for (const Clip* clip : clips) {
        together += clip->end - clip->start;
        if (clip->summary) ++described;
        ids.push_back(clip->id);
    }
    picked_->setText(QStringLiteral("%1 clips").arg(clips.size()));
    together_->setText(lengthText(together));
    described_->setText(QStringLiteral("%1 of %2").arg(described).arg(clips.size()));
    actions_->setClips(std::move(ids));
}

}  // namespace tarvi
