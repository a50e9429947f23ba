#include "app/Window/Inspector/FootageSection.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Editor/Timecode.h"
#include "app/Window/Controls/InspectorSection.h"
#include "app/Window/Inspector/CoveringClip.h"
#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Inspector/LengthText.h"
#include "app/Window/Controls/ShapedText.h"

namespace tarvi {

FootageSection::FootageSection(Editor& editor, const Uuid& cut, QWidget* parent)
    : QWidget(parent), editor_(editor), cut_(cut) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new InspectorSection(QStringLiteral("Footage"), false, [this] { return content(); }));
}

std::unique_ptr<QWidget> FootageSection::content() {
    auto widget = std::make_unique<QWidget>();
    const Video* video = editor_.video();
    const auto index = video ? video->indexOf(cut_) : std::nullopt;
    if (!index) return widget;
    const Cut& cut = video->cuts[*index];
    const Project& project = editor_.project();
    const Source* source = project.source(cut.source);
    const Clip* clip = coveringClip(project, cut);

    auto* column = new QVBoxLayout(widget.get());
    column->setContentsMargins(0, 0, 0, 0);
    auto* rows = new QWidget;
    QFormLayout* form = inspectorForm(*rows);
    const auto row = [form](const char* label, const QString& value) {
        form->addRow(secondaryText(QString::fromUtf8(label)), formValue(value));
    };
    row("Source", source ? QString::fromStdString(source->name()) : QStringLiteral("Missing"));
    if (clip) row("Clip", ShapedText::prefix(editor_.title(*clip)));
    row("Starts", QString::fromStdString(Timecode::fine(cut.start)));
    row("Ends", QString::fromStdString(Timecode::fine(cut.end)));
    row("Length", lengthText(cut.end - cut.start));
    if (cut.role) row("Role", ShapedText::prefix(*cut.role));
    column->addWidget(rows);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 8);
    buttons->setSpacing(4);
    auto* quiet = new QPushButton(QStringLiteral("Take Out Quiet Stretches"));
    connect(quiet, &QPushButton::clicked, this, [this] { editor_.takeOutQuiet(cut_); });
    buttons->addWidget(quiet);
    if (clip) {
        auto* reveal = new QPushButton(QStringLiteral("Reveal in Browser"));
        const Uuid id = clip->id;
        connect(reveal, &QPushButton::clicked, this, [this, id] {
            if (const Clip* found = editor_.clip(id)) emit revealAsked(*found);
        });
        buttons->addWidget(reveal);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    return widget;
}

}  // namespace tarvi
