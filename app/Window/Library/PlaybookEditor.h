#pragma once

#include <cstdint>
#include <optional>

#include <QImage>
#include <QWidget>

#include "app/Window/Controls/CloseSheet.h"
#include "core/Playbooks/Book.h"

class QLabel;
class QPlainTextEdit;

namespace tarvi {

class Editor;

// The sheet in which a playbook is written as JSON: checked against the playbook format, drawn
// over the open video at the playhead as its only overlay, and saved to the library as a new
// version. It never changes the project. Opening shows the book's playbook (or the template of a
// new one) as the store encodes it and draws it once. Main thread only; the drawing runs on a
// worker and only the newest draw sets the picture.
class PlaybookEditor : public QWidget {
    Q_OBJECT
public:
    // The template of a new playbook: one "Hello" text layer for 2 s, without an id.
    static const Playbook& blank();

    PlaybookEditor(Editor& editor, std::optional<Book> book, CloseSheet close, QWidget* parent = nullptr);

    QString text() const;
    const QString& problem() const { return problem_; }
    const QImage& picture() const { return picture_; }

private:
    // The playbook the text holds when it passes the checks; otherwise none, with the reason shown.
    std::optional<Playbook> checked();
    void check();
    void draw();
    void save();
    void setProblem(QString problem);
    void setPicture(QImage picture);

    Editor& editor_;
    std::optional<Book> book_;
    CloseSheet close_;
    QPlainTextEdit* text_;
    QLabel* feedback_;
    QWidget* preview_;
    QString problem_;
    QImage picture_;
    // Each draw takes the next number; a picture of an older draw is dropped.
    std::uint64_t draws_ = 0;
};

}  // namespace tarvi
