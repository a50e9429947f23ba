/*
 * Lists what the project knows of one source and offers to show its file or copy its path. The
 * constructor gives the section a callback that builds the rows, and ties both project changes and
 * changes of the missing files to refresh. The source is looked up by id at every refresh and
 * every click, so no pointer to it outlives a change of the project.
 */
#include "app/Window/Inspector/SourceInspector.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Editor/UiPort.h"
#include "app/Window/Controls/InspectorSection.h"
#include "app/Window/Controls/ShapedText.h"
#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Inspector/LengthText.h"

namespace tarvi {

SourceInspector::SourceInspector(Editor& editor, const Uuid& source, QWidget* parent)
    : QWidget(parent), editor_(editor), source_(source) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new InspectorSection(QStringLiteral("Source"), false, [this] { return content(); }));
    connect(&editor_, &Editor::projectChanged, this, &SourceInspector::refresh);
    // Needed besides projectChanged, because the state of the show button depends on the set of
    // missing files.
    connect(&editor_, &Editor::missingChanged, this, &SourceInspector::refresh);
}

std::unique_ptr<QWidget> SourceInspector::content() {
    auto widget = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(widget.get());
    column->setContentsMargins(0, 0, 0, 0);
    auto* rows = new QWidget;
    form_ = inspectorForm(*rows);
    file_ = formValue(QString());
    length_ = formValue(QString());
    kind_ = formValue(QString());
    clips_ = formValue(QString());
    note_ = formValue(QString());
    form_->addRow(secondaryText(QStringLiteral("File")), file_);
    form_->addRow(secondaryText(QStringLiteral("Length")), length_);
    form_->addRow(secondaryText(QStringLiteral("Kind")), kind_);
    form_->addRow(secondaryText(QStringLiteral("Clips")), clips_);
    form_->addRow(secondaryText(QStringLiteral("What It Is")), note_);
    column->addWidget(rows);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 8);
    show_ = new QPushButton(QStringLiteral("Show in Files"));
    connect(show_, &QPushButton::clicked, this, [this] {
        // The source may have left the project since the button was made; the click then does
        // nothing.
        if (const Source* source = editor_.project().source(source_)) editor_.ui().reveal(source->url());
    });
    auto* copy = new QPushButton(QStringLiteral("Copy Path"));
    connect(copy, &QPushButton::clicked, this, [this] {
        if (const Source* source = editor_.project().source(source_)) editor_.copyID(QString::fromStdString(source->path));
    });
    buttons->addWidget(show_);
    buttons->addWidget(copy);
    buttons->addStretch(1);
    column->addLayout(buttons);
    // Must be set before refresh, which returns at once while rows_ is null. The label and button
    // pointers are plain ones, so rows_ alone tells whether they may still be used.
    rows_ = widget.get();
    refresh();
    return widget;
}

void SourceInspector::refresh() {
    const Project& project = editor_.project();
    const Source* source = project.source(source_);
    // When the source is no longer in the project, the rows keep their last text.
    if (!rows_ || !source) return;
    file_->setText(ShapedText::prefix(source->name()));
    length_->setText(lengthText(source->length));
    kind_->setText(source->kind == Source::Kind::stream ? QStringLiteral("Stream") : QStringLiteral("File"));
    // Counts the project's clips whose source id equals this one; a source used by no clip shows
    // 0.
    const auto clips = std::ranges::count(project.clips, source_, &Clip::source);
    clips_->setText(QString::number(clips));
    const bool noted = source->note && !source->note->empty();
    note_->setText(noted ? ShapedText::prefix(*source->note) : QString());
    // Hides the label of the row along with its value, so a source without a note, or with an
    // empty one, leaves no blank line.
    form_->setRowVisible(note_, noted);
    // Only showing the file needs it to be there; its path can be copied even when it is missing.
    show_->setEnabled(!editor_.missing().contains(source_));
}

}  // namespace tarvi
