#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include <QCoro/QCoroTask>
#include <QPointer>

#include "app/Window/Sheets/IntakeChecks.h"
#include "app/Window/Sheets/Sheet.h"
#include "platform/system/Files.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvi {

class Editor;
class IntakeOptions;
class Preferences;

// The sheet that adds one stream recording with the marker file written during the stream and a
// note on what the stream is. A marker file lying beside the recording is found by itself, on a
// worker, when the sheet opens and whenever another recording is chosen; the markers it holds are
// counted once, when the file is found or chosen. It changes the project only through
// Editor::addStream.
class AddStreamSheet : public Sheet {
    Q_OBJECT
public:
    AddStreamSheet(Editor& editor, Preferences& preferences, std::optional<Path> recording,
                   IntakeChecks checks = IntakeChecks::ofThisComputer(), QWidget* parent = nullptr);

    const std::optional<Path>& recording() const { return recording_; }
    const std::optional<Path>& markers() const { return markers_; }
    // The markers of the marker file; nothing while they are being counted or without a file.
    const std::optional<std::size_t>& markerCount() const { return markerCount_; }
    // No marker file is being looked for or counted, and the computer has answered.
    bool settled() const;

    // The markers a file holds: none when it cannot be read as a marker file.
    static std::size_t countMarkers(const Path& markers);

signals:
    void settledChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Found {
        std::optional<Path> markers;
        std::size_t count = 0;
    };

    QCoro::Task<> chooseRecording();
    QCoro::Task<> chooseMarkers();
    // Looks for the marker file beside the recording; a file found replaces the chosen one.
    void lookBeside(const Path& recording);
    static QCoro::Task<> findBeside(QPointer<AddStreamSheet> self, Path recording, std::uint64_t change);
    static QCoro::Task<> count(QPointer<AddStreamSheet> self, Path markers);
    void setMarkers(const Path& markers, std::optional<std::size_t> count);
    void follow();
    void add();

    Editor& editor_;
    IntakeOptions* options_;
    std::optional<Path> recording_;
    std::optional<Path> markers_;
    std::optional<std::size_t> markerCount_;
    // Every change of the marker file, and every look for one, takes the next number; a look
    // that ends under an older number leaves the file alone.
    std::uint64_t markersChange_ = 0;
    int looking_ = 0;
    bool lookedOnShow_ = false;

    QFormLayout* form_;
    QPushButton* recordingButton_;
    QPushButton* markersButton_;
    QLabel* countLabel_;
    QLineEdit* note_;
    QPushButton* add_;
};

}  // namespace tarvi
