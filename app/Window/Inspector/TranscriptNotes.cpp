/*
 * Lists a source's notes as clickable rows above a field for writing a new one. The state is the
 * source, the noting flag and the field's text; whatever changes one of them then calls refresh,
 * which rebuilds the rows from the project and decides what is visible. Of the editor's signals it
 * follows only the range, so after other project changes the owner has to call showSource again. A
 * submitted text goes to the editor, and its row is then built from the project, not from the
 * field.
 */
#include "app/Window/Inspector/TranscriptNotes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "app/Editor/Editor.h"
#include "app/Editor/Timecode.h"
#include "app/Window/Controls/GrowingField.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int mostNoteLines = 5;
constexpr int iconSide = 12;

// One note: its symbol and words; a click runs `seek`.
class NoteRow : public QWidget {
public:
    NoteRow(const QString& text, const QString& help, std::function<void()> seek) : seek_(std::move(seek)) {
        setToolTip(help);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* icon = new QLabel;
        icon->setPixmap(SymbolIcons::icon(u"text.bubble", iconSide, Theme::secondary()).pixmap(iconSide));
        row->addWidget(icon, 0, Qt::AlignTop);
        QLabel* words = themedText(text, Theme::text(), Theme::font());
        words->setMaximumHeight(2 * words->fontMetrics().lineSpacing());
        row->addWidget(words, 1);
    }

protected:
    // Acts on a release inside the row, so a press dragged off it does nothing. Nothing may follow
    // seek_, as it can lead to a refresh that discards this row.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) seek_();
    }

private:
    std::function<void()> seek_;
};

}  // namespace

TranscriptNotes::TranscriptNotes(Editor& editor, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      rows_(new QWidget),
      rowsColumn_(new QVBoxLayout(rows_)),
      field_(new GrowingField(QStringLiteral("What is seen"), 1, mostNoteLines, true)),
      add_(new QPushButton(QStringLiteral("Add Note for the Range…"))) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 0, 10, 6);
    column->setSpacing(4);
    rowsColumn_->setContentsMargins(0, 0, 0, 0);
    rowsColumn_->setSpacing(4);
    column->addWidget(rows_);
    field_->setFont(Theme::font());
    column->addWidget(field_);
    add_->setFont(Theme::small());
    add_->setToolTip(QStringLiteral("Words for a stretch where nobody speaks, read by the model beside the transcript"));
    column->addWidget(add_, 0, Qt::AlignLeft);
    connect(add_, &QPushButton::clicked, this, [this] {
        // Set before refresh, which reads it to swap the button for the field.
        noting_ = true;
        refresh();
        field_->setFocus();
    });
    connect(field_, &GrowingField::submitted, this, &TranscriptNotes::submit);
    connect(&editor_, &Editor::rangeChanged, this, &TranscriptNotes::refresh);
    refresh();
}

// Rebuilds even for the same source, since its notes may have changed. A note being written is
// kept.
void TranscriptNotes::showSource(const std::optional<Uuid>& source) {
    source_ = source;
    refresh();
}

void TranscriptNotes::startAfresh() {
    noting_ = false;
    field_->clear();
    refresh();
}

int TranscriptNotes::noteCount() const { return rowsColumn_->count(); }

// The index must lie from 0 to noteCount() - 1; the row lasts only until the next refresh.
QWidget& TranscriptNotes::noteRow(int index) const { return *rowsColumn_->itemAt(index)->widget(); }

void TranscriptNotes::refresh() {
    const Project& project = editor_.project();
    // No source and a source without a transcript both give end(), and so the empty list.
    const auto transcript = source_ ? project.transcripts.find(*source_) : project.transcripts.end();
    const std::vector<Note> none;
    const std::vector<Note>& notes = transcript != project.transcripts.end() ? transcript->second->notes : none;
    const bool marked = editor_.range().has_value();
    setVisible(!notes.empty() || marked);

    // takeAt returns null once the column is empty, which ends the loop. Deleting the layout item
    // does not delete its widget, so that is disposed of separately.
    while (std::unique_ptr<QLayoutItem> item{rowsColumn_->takeAt(0)}) {
        // A row may be the one whose click led here.
        item->widget()->hide();
        item->widget()->deleteLater();
    }
    const std::map<Uuid, std::string> tags = source_ ? project.tags(*source_) : std::map<Uuid, std::string>();
    for (const Note& note : notes) {
        const auto tag = tags.find(note.id);
        const QString help = (tag != tags.end() ? QString::fromStdString(tag->second) : QString()) + QLatin1Char(' ') +
                             QString::fromStdString(Timecode::clock(note.start)) + QStringLiteral("–") +
                             QString::fromStdString(Timecode::clock(note.end));
        // The start is copied, since the note belongs to the project and may be gone by the click.
        rowsColumn_->addWidget(new NoteRow(QString::fromStdString(note.text), help,
                                           [this, start = note.start] { editor_.source().seek(start); }));
    }
    rows_->setVisible(!notes.empty());
    field_->setVisible(noting_);
    add_->setVisible(!noting_ && marked);
}

void TranscriptNotes::submit() {
    const std::string text = field_->text().toStdString();
    // Reset before addNote, so that a refresh it sets off already finds the field closed.
    noting_ = false;
    field_->clear();
    editor_.addNote(text);
    refresh();
}

}  // namespace tarvi
