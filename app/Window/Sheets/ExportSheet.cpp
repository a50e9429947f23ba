/*
 * Exports a video from a small form, one export at a time, and shows how far it has come.
 * choosePlace() asks for the file, start() gathers what the exporter needs into a job, and run()
 * carries it out on a worker; report() and finish() bring the progress and the outcome back.
 * running_ holds the number of the current export, or 0 when there is none, and messages under
 * another number are ignored. follow() redraws the sheet from the fields and the stored subtitles
 * choice, with progress_ deciding between the form and the bar.
 */
#include "app/Window/Sheets/ExportSheet.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QCoro/QCoroFuture>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Editor/Handback.h"
#include "app/Editor/Preferences.h"
#include "app/Editor/UiPort.h"
#include "app/Editor/Workers.h"
#include "app/Window/Controls/Headline.h"
#include "app/Window/Controls/ShapedText.h"
#include "core/Render/VideoComposition.h"
#include "platform/system/Cancelled.h"

namespace tarvi {

namespace {

constexpr int kExportSheetWidth = 380;
constexpr int kExportSheetSpacing = 16;
// The progress bar's steps.
constexpr int kBarSteps = 1000;

QString laneName(Monitoring::Lane lane) {
    switch (lane) {
        case Monitoring::Lane::video: return QStringLiteral("Video");
        case Monitoring::Lane::overlays: return QStringLiteral("Playbooks");
        case Monitoring::Lane::sounds: return QStringLiteral("Sounds");
        case Monitoring::Lane::music: return QStringLiteral("Music");
    }
    return {};
}

QString wholeNumber(double value) {
    // Rounds to the nearest whole number, 29.97 to "30". Infinity and NaN have no whole number to
    // round to and give an empty text.
    return std::isfinite(value) ? QString::number(static_cast<long long>(std::llround(value))) : QString();
}

// Built outside the coroutine: GCC 12 destroys temporaries of an awaited expression twice.
UiPort::SaveRequest placeRequest(const Video& video, const Preferences& preferences) {
    UiPort::SaveRequest request{.title = QStringLiteral("Export"),
                                .name = ExportSheet::proposedName(video.title),
                                .extensions = {QStringLiteral("mp4")}};
    // With no folder stored, or an empty one, the request's folder is left unset.
    if (const auto folder = preferences.string(ExportSheet::kFolderKey); folder && !folder->empty())
        request.folder = Path(*folder);
    return request;
}

}  // namespace

ExportSheet::Services ExportSheet::Services::ofMedia() {
    return {
        .sourceRate = &VideoComposition::sourceRate,
        .exportVideo =
            [](const ExportJob& job, const Exporter::Progress& progress, std::stop_token stop) {
                Exporter::exportVideo(job.video, job.project, job.missing, job.fonts, job.package, job.frameRate,
                                      job.file, job.subtitles, job.mutedRows, job.mutedBlocks, progress, stop);
            },
    };
}

ExportSheet::ExportSheet(Editor& editor, Preferences& preferences, Video video, Services services, QWidget* parent)
    : Sheet(kExportSheetWidth, kExportSheetSpacing, parent),
      editor_(editor),
      preferences_(preferences),
      video_(std::move(video)),
      services_(std::move(services)),
      form_(new QWidget),
      rates_(new QComboBox),
      subtitles_(new QCheckBox(QStringLiteral("Subtitles file (.srt) beside it"))),
      mutedRows_(new QCheckBox(QStringLiteral("Include muted tracks"))),
      mutedBlocks_(new QCheckBox(QStringLiteral("Include muted clips, sounds and songs"))),
      bar_(new QProgressBar),
      problemLabel_(new QLabel),
      export_(new QPushButton(QStringLiteral("Export…"))),
      stopButton_(plainButton(QStringLiteral("Stop"))) {
    setWindowTitle(QStringLiteral("Export"));
    stack().addWidget(headline(QStringLiteral("Export “%1”").arg(ShapedText::prefix(video_.title))));

    auto* form = new QFormLayout(form_);
    form->setContentsMargins(0, 0, 0, 0);
    // The rows keep the order of kRates, which askSourceRate() relies on when it rewrites their
    // texts by index. The rate itself is the row's data, by which findData() selects it.
    for (const double rate : kRates) rates_->addItem(rateRow(rate, std::nullopt), rate);
    rates_->setCurrentIndex(rates_->findData(rate_));
    form->addRow(QStringLiteral("Frame rate:"), rates_);
    form->addRow(QString(), subtitles_);
    const Video::Muted muted = video_.hasMuted();
    mutedRows_->setToolTip(mutedRowsHelp(video_));
    form->addRow(QString(), mutedRows_);
    form->setRowVisible(mutedRows_, muted.rows);
    form->addRow(QString(), mutedBlocks_);
    form->setRowVisible(mutedBlocks_, muted.blocks);
    stack().addWidget(form_);

    bar_->setRange(0, kBarSteps);
    bar_->setTextVisible(false);
    stack().addWidget(bar_);
    problemLabel_->setWordWrap(true);
    problemLabel_->setStyleSheet(QStringLiteral("color: red;"));
    stack().addWidget(problemLabel_);

    QHBoxLayout* row = buttons(export_);
    // Stop shares the row with Cancel and Export…; follow() shows either Stop or the other two.
    row->insertWidget(1, stopButton_);
    stack().addLayout(row);

    // activated and clicked are sent for a person's choice only, so follow() can set the box and
    // the tick without setting these off again.
    connect(rates_, &QComboBox::activated, this, [this](int index) { rate_ = rates_->itemData(index).toDouble(); });
    connect(subtitles_, &QCheckBox::clicked, this, [this](bool on) { preferences_.set(kSubtitlesKey, on); });
    // The choice holds in every window's sheet and after a restart.
    connect(&preferences_, &Preferences::changed, this, [this](const QString& key) {
        if (key == QLatin1String(kSubtitlesKey)) follow();
    });
    connect(export_, &QPushButton::clicked, this, [this] { choosePlace(); });
    connect(stopButton_, &QPushButton::clicked, this, &ExportSheet::stop);
    follow();
}

// The worker has its own copy of the job and a token that shares the stop state, so it sees the
// request even after stop_ is gone.
ExportSheet::~ExportSheet() {
    // The exporter leaves what was at the file before; nothing reaches the gone sheet.
    if (running_ != 0) stop_.request_stop();
}

// Only a strictly smaller distance replaces the best so far, so the earlier rate wins a tie:
// between 30 and 60, a footage rate of 45 would give whichever comes first. NaN compares false
// throughout and gives the first rate.
double ExportSheet::nearestRate(double footage) {
    double best = kRates.front();
    for (const double rate : kRates)
        if (std::abs(rate - footage) < std::abs(best - footage)) best = rate;
    return best;
}

// The match is exact: footage at 29.97 may select a 30 row, but that row isn't marked as the
// footage's. An absent footage rate equals none of the rates.
QString ExportSheet::rateRow(double rate, std::optional<double> footage) {
    return wholeNumber(rate) + (footage == rate ? QStringLiteral(" fps, as the footage") : QStringLiteral(" fps"));
}

QString ExportSheet::mutedRowsHelp(const Video& video) {
    QStringList names;
    // The look, its mix and the mix's muted lanes may each be absent, so each is tested before the
    // next is read.
    if (video.look && video.look->mix && video.look->mix->muted)
        for (const Monitoring::Lane lane : *video.look->mix->muted) names << laneName(lane);
    return QStringLiteral("Rows muted on the timeline's headers: ") + names.join(QStringLiteral(", "));
}

// A slash would be read as a folder in the file name; colons are replaced as well. "Day 3: 1/2"
// becomes "Day 3- 1-2".
QString ExportSheet::proposedName(const std::string& title) {
    QString name = QString::fromStdString(title);
    name.replace(u'/', u'-');
    name.replace(u':', u'-');
    return name;
}

void ExportSheet::showEvent(QShowEvent* event) {
    Sheet::showEvent(event);
    // Asks at the first showing only; asking again would overwrite a rate picked since.
    if (appeared_) return;
    appeared_ = true;
    askSourceRate(QPointer(this), video_, editor_.project(), editor_.missing(), services_.sourceRate);
}

// The video, project and missing set are held by value and moved to the worker, which thus reads
// nothing of the sheet while the editor goes on.
QCoro::Task<> ExportSheet::askSourceRate(QPointer<ExportSheet> self, Video video, Project project,
                                         std::set<Uuid> missing, Services::SourceRate sourceRate) {
    auto asking = Workers::run([video = std::move(video), project = std::move(project),
                                     missing = std::move(missing), sourceRate = std::move(sourceRate)] {
        return sourceRate(video, project, missing);
    });
    const double footage = co_await asking;
    if (self) {
        // Replaces a rate picked before the answer came.
        self->sourceRate_ = footage;
        // The rate must be one of kRates, or findData() in follow() would find no row and leave
        // the box without a choice.
        self->rate_ = nearestRate(footage);
        for (int row = 0; row < self->rates_->count(); ++row)
            self->rates_->setItemText(row, rateRow(kRates[static_cast<std::size_t>(row)], footage));
        self->follow();
    }
}

QCoro::Task<> ExportSheet::choosePlace() {
    QPointer self(this);
    UiPort::SaveRequest request = placeRequest(video_, preferences_);
    auto asking = editor_.ui().savePanel(std::move(request));
    const std::optional<Path> file = co_await asking;
    // Tested after the await, as another export may have started while the panel was open.
    if (self && file && self->running_ == 0) self->start(*file);
}

void ExportSheet::start(const Path& file) {
    preferences_.set(kFolderKey, file.parent_path().string());
    problem_.reset();
    progress_ = 0;
    // The job takes the choices as they stand now; later changes to the project or the preferences
    // don't reach a running export.
    ExportJob job{
        .video = video_,
        .project = editor_.project(),
        .missing = editor_.missing(),
        .fonts = preferences_.string("captionFonts").value_or(""),
        .package = editor_.package(),
        .frameRate = rate_,
        .file = file,
        .subtitles = preferences_.boolean(kSubtitlesKey).value_or(false),
        .mutedRows = mutedRows_->isChecked(),
        .mutedBlocks = mutedBlocks_->isChecked(),
    };
    // A fresh number for each export, so that a late report from an earlier one doesn't match.
    running_ = ++exports_;
    // A stop source stays stopped once asked: with the old one, an export begun after a Stop would
    // be stopped from the start. It must be replaced before the token is taken.
    stop_ = std::stop_source();
    run(QPointer(this), std::move(job), services_.exportVideo, running_, stop_.get_token());
    follow();
}

QCoro::Task<> ExportSheet::run(QPointer<ExportSheet> self, ExportJob job, Services::Export exportVideo,
                               std::uint64_t number, std::stop_token stop) {
    // Copied first, because the job is moved into the worker and finish() needs the path
    // afterwards.
    const Path file = job.file;
    // Each report goes to the main thread on its own; the sheet may be gone by then.
    Exporter::Progress progress = [self, number](double fraction) {
        Handback::post(self, [number, fraction](ExportSheet& sheet) { sheet.report(number, fraction); });
    };
    auto writing = Workers::run(
        [job = std::move(job), exportVideo = std::move(exportVideo), progress = std::move(progress),
         stop]() -> std::optional<std::string> {
            // A failure comes back as its text, and nothing means success; finish() tells the two
            // apart by that.
            try {
                exportVideo(job, progress, stop);
                return std::nullopt;
            } catch (const std::exception& error) {
                return std::string(error.what());
            }
        });
    const std::optional<std::string> failure = co_await writing;
    if (self) self->finish(number, file, failure);
}

void ExportSheet::report(std::uint64_t number, double fraction) {
    // Reports are posted one by one and can arrive after their export has ended. NaN must be kept
    // out here, since std::clamp would let it through.
    if (number != running_ || !progress_ || !std::isfinite(fraction)) return;
    // The bar never moves back: after 0.4, a report of 0.35 leaves it at 0.4, and 1.2 counts as 1.
    progress_ = std::max(*progress_, std::clamp(fraction, 0.0, 1.0));
    follow();
}

void ExportSheet::finish(std::uint64_t number, const Path& file, const std::optional<std::string>& failure) {
    if (number != running_) return;
    // A failure after a stop request is not shown as a problem; the form just comes back. An
    // export that completes despite the request counts as a success, and its file is revealed.
    const bool stopped = stop_.stop_requested();
    running_ = 0;
    progress_.reset();
    if (!failure) {
        editor_.ui().reveal(file);
        follow();
        dismiss();
        return;
    }
    if (!stopped) problem_ = QStringLiteral("The video could not be exported. ") + QString::fromStdString(*failure);
    follow();
}

// Only asks: the sheet goes on showing the export until finish() hears from the worker.
void ExportSheet::stop() {
    if (running_ != 0) stop_.request_stop();
}

// During an export this stops it and leaves the sheet open; the sheet closes only when nothing is
// running.
void ExportSheet::cancel() {
    if (running_ != 0) {
        stop();
        return;
    }
    dismiss();
}

void ExportSheet::follow() {
    // progress_ and running_ are set together in start() and cleared together in finish(), so
    // either tells whether an export is on.
    const bool exporting = progress_.has_value();
    rates_->setCurrentIndex(rates_->findData(rate_));
    subtitles_->setChecked(preferences_.boolean(kSubtitlesKey).value_or(false));
    form_->setEnabled(!exporting);
    bar_->setVisible(exporting);
    // A fraction of 0.2506 gives 250.6, rounded to step 251 of 1000; without an export the bar is
    // hidden and stands at 0.
    bar_->setValue(static_cast<int>(std::lround(progress_.value_or(0) * kBarSteps)));
    problemLabel_->setVisible(problem_.has_value());
    problemLabel_->setText(problem_.value_or(QString()));
    stopButton_->setVisible(exporting);
    cancelButton()->setVisible(!exporting);
    export_->setVisible(!exporting);
    emit stateChanged();
}

}  // namespace tarvi
