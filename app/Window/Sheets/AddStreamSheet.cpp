/*
 * Collects a recording, an optional marker file and a note, and hands them to the editor as one
 * stream. The marker file comes by two ways: findBeside() finds and counts it in one run on a
 * worker, while chooseMarkers() takes it from a panel and leaves the counting to count().
 * markersChange_ settles which of the two wins, and looking_ holds how many looks are still
 * running. The results land in the fields on the sheet, and follow() then redraws the form from
 * them.
 */
#include "app/Window/Sheets/AddStreamSheet.h"

#include <QCheckBox>
#include <QCoro/QCoroFuture>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Editor/UiPort.h"
#include "app/Editor/Workers.h"
#include "app/Window/Controls/Headline.h"
#include "app/Window/Sheets/FileTypes.h"
#include "app/Window/Sheets/IntakeOptions.h"
#include "app/Window/Sheets/LanguagePicker.h"
#include "core/Intake/Markers.h"

namespace tarvi {

namespace {

constexpr int kStreamSheetWidth = 460;
constexpr int kStreamSheetSpacing = 12;
// The widest a file button gets inside the form; longer names lose their middle.
constexpr int kFileButtonWidth = 300;

// A button naming a file, or asking for one.
void name(QPushButton& button, const std::optional<Path>& file) {
    const QString text = file ? QString::fromStdString(Files::lastComponent(*file)) : QStringLiteral("Choose…");
    // The style's margin on both sides is taken off the width: a margin of 6 would leave 300 - 12
    // = 288 pixels for the name. The tooltip holds the full path, as the label may be shortened.
    const int room = kFileButtonWidth - 2 * button.style()->pixelMetric(QStyle::PM_ButtonMargin);
    button.setText(button.fontMetrics().elidedText(text, Qt::ElideMiddle, room));
    button.setToolTip(file ? QString::fromStdString(file->string()) : QString());
}

UiPort::OpenRequest recordingRequest() {
    return {.title = QStringLiteral("Choose the Recording"), .extensions = FileTypes::movies()};
}

UiPort::OpenRequest markersRequest(const std::optional<Path>& recording) {
    UiPort::OpenRequest request{.title = QStringLiteral("Choose the Marker File"), .extensions = {QStringLiteral("csv")}};
    // Without a recording the folder is left unset in the request.
    if (recording) request.folder = recording->parent_path();
    return request;
}

QPushButton* fileButton() {
    QPushButton* button = new QPushButton;
    // In a QDialog an auto-default button answers Enter while it has the focus, and the recording
    // button is given the focus on opening.
    button->setAutoDefault(false);
    button->setMaximumWidth(kFileButtonWidth);
    return button;
}

}  // namespace

AddStreamSheet::AddStreamSheet(Editor& editor, Preferences& preferences, std::optional<Path> recording,
                               IntakeChecks checks, QWidget* parent)
    : Sheet(kStreamSheetWidth, kStreamSheetSpacing, parent),
      editor_(editor),
      options_(new IntakeOptions(*this, editor, preferences,
                                 {.transcribe = QStringLiteral("Transcribe its clips on this computer"),
                                  .language = QStringLiteral("Heard In")},
                                 std::move(checks))),
      recording_(std::move(recording)),
      form_(new QFormLayout),
      recordingButton_(fileButton()),
      markersButton_(fileButton()),
      countLabel_(new QLabel),
      note_(new QLineEdit),
      add_(new QPushButton(QStringLiteral("Add"))) {
    setWindowTitle(QStringLiteral("Add Stream"));
    stack().addWidget(headline(QStringLiteral("Add Stream")));

    form_->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form_->addRow(QStringLiteral("Recording"), recordingButton_);
    form_->addRow(QStringLiteral("Markers"), markersButton_);
    form_->addRow(QStringLiteral("Clips"), countLabel_);
    note_->setPlaceholderText(QStringLiteral("Minecraft with Sam and Ari, building a castle on the lake"));
    note_->setToolTip(QStringLiteral("Read by the model beside the transcript, and by whisper as a hint for names"));
    note_->setMinimumWidth(kFileButtonWidth);
    form_->addRow(QStringLiteral("What It Is"), note_);
    form_->addRow(QString(), &options_->transcribe());
    form_->addRow(options_->language().label(), &options_->language());
    form_->addRow(QString(), &options_->describe());
    stack().addLayout(form_);

    // The task returned by each chooser is dropped here; the coroutine goes on without it and
    // checks for itself that the sheet still exists.
    connect(recordingButton_, &QPushButton::clicked, this, [this] { chooseRecording(); });
    connect(markersButton_, &QPushButton::clicked, this, [this] { chooseMarkers(); });
    connect(add_, &QPushButton::clicked, this, &AddStreamSheet::add);
    stack().addLayout(buttons(add_));
    // The keys go through the form from the top, starting at the recording: the options were
    // made first and would otherwise come first.
    QWidget* order[] = {recordingButton_,         markersButton_,  note_,        &options_->transcribe(),
                        &options_->language(),    &options_->describe(), cancelButton(), add_};
    // Each call puts one widget behind the one before it, so the pairs must run from the front:
    // eight widgets, seven calls. Both widgets of a pair must already be in the same window, hence
    // after the layouts are filled.
    for (std::size_t next = 1; next < std::size(order); ++next) setTabOrder(order[next - 1], order[next]);
    recordingButton_->setFocus();
    connect(options_, &IntakeOptions::changed, this, &AddStreamSheet::follow);
    follow();
}

// Uses nothing of the sheet, so the workers can call it. An unreadable file and one without
// markers both give 0.
std::size_t AddStreamSheet::countMarkers(const Path& markers) {
    const std::optional<std::string> text = Markers::read(markers);
    return text ? Markers::parse(*text).size() : 0;
}

// A marker file without a count is still being counted; having no marker file at all counts as
// settled.
bool AddStreamSheet::settled() const { return looking_ == 0 && options_->known() && (!markers_ || markerCount_); }

void AddStreamSheet::showEvent(QShowEvent* event) {
    Sheet::showEvent(event);
    // A widget can be shown more than once; only the first time starts a look for the recording
    // given to the constructor.
    if (lookedOnShow_) return;
    lookedOnShow_ = true;
    if (recording_) lookBeside(*recording_);
}

QCoro::Task<> AddStreamSheet::chooseRecording() {
    // The sheet may be gone when the panel closes, so no member is touched after the await until
    // self has been tested. An empty answer leaves everything as it was.
    QPointer self(this);
    // The request and the task are held by name: GCC 12 destroys temporaries of an awaited
    // expression twice.
    UiPort::OpenRequest request = recordingRequest();
    auto asking = editor_.ui().openPanel(std::move(request));
    const std::vector<Path> chosen = co_await asking;
    if (self && !chosen.empty()) {
        recording_ = chosen.front();
        lookBeside(*recording_);
        follow();
    }
}

QCoro::Task<> AddStreamSheet::chooseMarkers() {
    QPointer self(this);
    UiPort::OpenRequest request = markersRequest(recording_);
    auto asking = editor_.ui().openPanel(std::move(request));
    const std::vector<Path> chosen = co_await asking;
    if (self && !chosen.empty()) {
        // Makes any look under way out of date. If a look started under number 1, this makes it 2,
        // and the look's file is dropped when it ends.
        ++markersChange_;
        // The count is unset until count() ends, which keeps settled() false meanwhile.
        setMarkers(chosen.front(), std::nullopt);
        count(self, chosen.front());
    }
}

void AddStreamSheet::lookBeside(const Path& recording) {
    // A number rather than a flag, since a second recording can be chosen while the first look
    // still runs: it is then 2, and each look takes off one as it ends.
    ++looking_;
    findBeside(QPointer(this), recording, ++markersChange_);
    follow();
}

QCoro::Task<> AddStreamSheet::findBeside(QPointer<AddStreamSheet> self, Path recording, std::uint64_t change) {
    auto finding = Workers::run([recording = std::move(recording)] {
        Found found{Markers::find(recording), 0};
        // Counted in the same run, so that the file and its count arrive together and count()
        // isn't needed on this way.
        if (found.markers) found.count = countMarkers(*found.markers);
        return found;
    });
    const Found found = co_await finding;
    if (self) {
        // Taken off before the number is compared: a look whose result is dropped has ended too,
        // and settled() would otherwise stay false.
        --self->looking_;
        // Nothing found keeps the marker file chosen before; a file chosen meanwhile wins.
        if (found.markers && change == self->markersChange_) self->setMarkers(*found.markers, found.count);
        self->follow();
    }
}

QCoro::Task<> AddStreamSheet::count(QPointer<AddStreamSheet> self, Path markers) {
    // The path is copied into the worker, because the original is compared with markers_
    // afterwards.
    auto counting = Workers::run([markers] { return countMarkers(markers); });
    const std::size_t counted = co_await counting;
    // Another file may have been set during the count; this number would then belong to the wrong
    // one and is dropped.
    if (self && self->markers_ == markers) {
        self->markerCount_ = counted;
        self->follow();
    }
}

// Sets both together, so that the count of an earlier file is never shown beside a new one.
void AddStreamSheet::setMarkers(const Path& markers, std::optional<std::size_t> count) {
    markers_ = markers;
    markerCount_ = count;
    follow();
}

void AddStreamSheet::follow() {
    name(*recordingButton_, recording_);
    name(*markersButton_, markers_);
    // The row is there as soon as a file is set; its text stays empty until the count is known.
    form_->setRowVisible(countLabel_, markers_.has_value());
    // Said as it stands for any number: "1 markers" too.
    countLabel_->setText(markerCount_ ? QStringLiteral("%1 markers").arg(*markerCount_) : QString());
    // The form made this label from a string, so it has to be asked for it; it is greyed along
    // with the picker.
    if (QWidget* languageLabel = form_->labelForField(&options_->language()))
        languageLabel->setEnabled(options_->language().isEnabled());
    // Add needs neither a marker file nor a settled sheet: pressed during a look or a count, it
    // passes markers_ as it stands at that moment.
    add_->setEnabled(recording_ && options_->known());
    emit settledChanged();
}

void AddStreamSheet::add() {
    if (!recording_ || !options_->known()) return;
    editor_.addStream(*recording_, markers_, note_->text().toStdString(), options_->transcribeNow(),
                      options_->describeNow());
    dismiss();
}

}  // namespace tarvi
