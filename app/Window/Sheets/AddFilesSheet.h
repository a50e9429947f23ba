#pragma once

#include <optional>
#include <vector>

#include <QCoro/QCoroTask>
#include <QPointer>

#include "app/Window/Sheets/IntakeChecks.h"
#include "app/Window/Sheets/Sheet.h"
#include "platform/system/Files.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace tarvi {

class Editor;
class ElidedLabel;
class IntakeOptions;
class Preferences;

// The sheet that adds footage files: it lists the movie files the chosen files and folders hold,
// takes the transcription and describing choices and hands the files to the editor. The folders
// are searched once, on a worker, when the sheet opens; "Add" waits for that and for the
// computer's answers. It changes the project only through Editor::addFiles.
class AddFilesSheet : public Sheet {
    Q_OBJECT
public:
    AddFilesSheet(Editor& editor, Preferences& preferences, std::vector<Path> urls,
                  IntakeChecks checks = IntakeChecks::ofThisComputer(), QWidget* parent = nullptr);

    // The movie files found; nothing until the search has ended.
    const std::optional<std::vector<Path>>& videos() const { return videos_; }
    // The files are listed and the computer has answered.
    bool ready() const;

    // "Add 1 File", else "Add <n> Files".
    static QString title(std::size_t files);

signals:
    void readyChanged();

private:
    static QCoro::Task<> search(QPointer<AddFilesSheet> self, std::vector<Path> urls);
    void list(std::vector<Path> videos);
    void follow();
    void add();

    Editor& editor_;
    IntakeOptions* options_;
    std::optional<std::vector<Path>> videos_;
    ElidedLabel* title_;
    QListWidget* list_;
    QLabel* empty_;
    QLabel* whisperText_;
    QPushButton* add_;
};

}  // namespace tarvi
