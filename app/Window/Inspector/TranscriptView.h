#pragma once

#include <QWidget>

#include <optional>
#include <string>

#include "app/Editor/Preferences.h"
#include "app/Window/Inspector/TranscriptFind.h"

class QLineEdit;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace tarvi {

class Editor;
class FoundLines;
class TranscriptLines;
class TranscriptNotes;

// The transcript tab: what is said in the footage the source viewer holds, line by line against
// its playhead, with the notes on its quiet stretches, and a find field that searches every
// transcript of the project. Its own state (the find text, the anchor of a Shift-click, the open
// correction and note) starts afresh each time the tab is shown. Main thread only.
class TranscriptView : public QWidget {
    Q_OBJECT
public:
    // What the space under the header shows.
    enum class Content { found, source, nothing };

    explicit TranscriptView(Editor& editor, Preferences& preferences = Preferences::shared(), QWidget* parent = nullptr);

    Content content() const;
    // The source viewer's source, else the held clip's source.
    std::optional<Uuid> shownSource() const;

    QLineEdit& findField() const { return *find_; }
    QToolButton& languageButton() const { return *languageButton_; }
    FoundLines& found() const { return *found_; }
    TranscriptNotes& notes() const { return *notes_; }
    TranscriptLines& lines() const { return *lines_; }

    // Fills the language menu: the settings' language, then every language offered, the
    // project's checked.
    void fillLanguages(QMenu& menu);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Shows the shown source again; `reread` when the project changed.
    void refresh(bool reread);
    void search();
    void showLanguage();

    Editor& editor_;
    Preferences& preferences_;
    TranscriptFind finder_;
    QLineEdit* find_;
    QToolButton* languageButton_;
    // The project's own language when the button's help text was written.
    std::optional<std::string> language_;
    QStackedWidget* pages_;
    FoundLines* found_;
    TranscriptNotes* notes_;
    TranscriptLines* lines_;
};

}  // namespace tarvi
