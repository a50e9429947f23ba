#pragma once

#include <QWidget>

#include <optional>

#include "platform/system/Uuid.h"

class QPushButton;
class QVBoxLayout;

namespace tarvi {

class Editor;
class GrowingField;

// The notes on the shown source's stretches where nobody speaks, each a click away from its
// start, and the field that writes a new note for the marked range. It shows only while the source
// has notes or a range is marked; the field and its text stay while it is away. Main thread only.
class TranscriptNotes : public QWidget {
    Q_OBJECT
public:
    explicit TranscriptNotes(Editor& editor, QWidget* parent = nullptr);

    // Shows the notes of the source (none: no notes).
    void showSource(const std::optional<Uuid>& source);
    // Closes and empties the note field.
    void startAfresh();

    // The note rows shown, top to bottom.
    int noteCount() const;
    QWidget& noteRow(int index) const;
    GrowingField& noteField() const { return *field_; }
    QPushButton& addButton() const { return *add_; }
    bool noting() const { return noting_; }

private:
    void refresh();
    void submit();

    Editor& editor_;
    std::optional<Uuid> source_;
    QWidget* rows_;
    QVBoxLayout* rowsColumn_;
    GrowingField* field_;
    QPushButton* add_;
    bool noting_ = false;
};

}  // namespace tarvi
