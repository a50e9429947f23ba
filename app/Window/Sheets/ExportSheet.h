#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <stop_token>
#include <string>

#include <QCoro/QCoroTask>
#include <QPointer>

#include "app/Window/Sheets/Sheet.h"
#include "core/Export/Exporter.h"
#include "core/Format/Project.h"
#include "core/Format/Video.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace tarvi {

class Editor;
class Preferences;

// Everything one export writes from, taken when the place is chosen.
struct ExportJob {
    Video video;
    Project project;
    std::set<Uuid> missing;
    std::string fonts;
    std::optional<Path> package;
    double frameRate = 30;
    Path file;
    bool subtitles = false;
    bool mutedRows = false;
    bool mutedBlocks = false;
};

// The sheet that writes the open video as an MP4 movie: it offers the frame rate (preselecting
// the offered rate nearest the footage's, which is asked on a worker when the sheet opens), a
// subtitles file beside the movie and, when the video has muted parts, whether they sound; then
// asks where to write, and exports on a worker with progress and Stop. On success the movie is
// shown in the file manager and the sheet closes; a failure stays on the sheet in red.
//
// Only the running export's progress counts: a report that arrives after its export ended is
// dropped. Closing the sheet (or its window) stops a running export; the exporter then leaves the
// file that was there before. It never changes the project. Main thread only; the progress
// reports come from the export's worker.
class ExportSheet : public Sheet {
    Q_OBJECT
public:
    // What the sheet asks of the media layer, each run on a worker.
    struct Services {
        using SourceRate = std::function<double(const Video&, const Project&, const std::set<Uuid>&)>;
        // Writes the movie; progress from the calling thread; throws on failure, also when stopped.
        using Export = std::function<void(const ExportJob&, const Exporter::Progress&, std::stop_token)>;

        SourceRate sourceRate;
        Export exportVideo;

        static Services ofMedia();
    };

    static constexpr std::array<double, 5> kRates{24, 25, 30, 50, 60};
    static constexpr const char* kSubtitlesKey = "exportSubtitles";
    static constexpr const char* kFolderKey = "exportFolder";

    ExportSheet(Editor& editor, Preferences& preferences, Video video, Services services = Services::ofMedia(),
                QWidget* parent = nullptr);
    ~ExportSheet() override;

    // The offered rate nearest the footage's; on a tie the lower one.
    static double nearestRate(double footage);
    // A rate's row: "30 fps", or "30 fps, as the footage" when the footage runs at exactly it.
    static QString rateRow(double rate, std::optional<double> footage);
    // The help of "Include muted tracks": the lanes the video mutes, in the order muted.
    static QString mutedRowsHelp(const Video& video);
    // The file name proposed for a title: "/" and ":" become "-".
    static QString proposedName(const std::string& title);

    double rate() const { return rate_; }
    const std::optional<double>& sourceRate() const { return sourceRate_; }
    // The share written of the running export; nothing while none runs.
    const std::optional<double>& progress() const { return progress_; }
    const std::optional<QString>& problem() const { return problem_; }

signals:
    // The footage's rate has arrived, or an export has started or ended.
    void stateChanged();

protected:
    void showEvent(QShowEvent* event) override;
    // Escape: Stop while exporting, else Cancel.
    void cancel() override;

private:
    static QCoro::Task<> askSourceRate(QPointer<ExportSheet> self, Video video, Project project,
                                       std::set<Uuid> missing, Services::SourceRate sourceRate);
    QCoro::Task<> choosePlace();
    void start(const Path& file);
    static QCoro::Task<> run(QPointer<ExportSheet> self, ExportJob job, Services::Export exportVideo,
                             std::uint64_t number, std::stop_token stop);
    void report(std::uint64_t number, double fraction);
    void finish(std::uint64_t number, const Path& file, const std::optional<std::string>& failure);
    void stop();
    void follow();

    Editor& editor_;
    Preferences& preferences_;
    Video video_;
    Services services_;
    double rate_ = 30;
    std::optional<double> sourceRate_;
    std::optional<double> progress_;
    std::optional<QString> problem_;
    // Every export takes the next number; only the running one's reports count.
    std::uint64_t exports_ = 0;
    std::uint64_t running_ = 0;
    std::stop_source stop_;
    bool appeared_ = false;

    QWidget* form_;
    QComboBox* rates_;
    QCheckBox* subtitles_;
    QCheckBox* mutedRows_;
    QCheckBox* mutedBlocks_;
    QProgressBar* bar_;
    QLabel* problemLabel_;
    QPushButton* export_;
    QPushButton* stopButton_;
};

}  // namespace tarvi
