/*
 * Lists the movie files found under the given paths and, on Add, passes them to the editor with
 * the transcribing and describing choices. The constructor lays out the rows, calls follow() once
 * and starts search(), whose result comes back through list() into videos_. follow() sets the Add
 * button and the whisper text from videos_ and the options, and runs again whenever the options
 * report a change. An unset videos_ means the search is still going; an empty vector in it means
 * that it found nothing.
 */
#include "app/Window/Sheets/AddFilesSheet.h"

#include <QCheckBox>
#include <QCoro/QCoroFuture>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Editor/Workers.h"
#include "app/Window/Controls/ElidedLabel.h"
#include "app/Window/Controls/Headline.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Sheets/IntakeOptions.h"
#include "app/Window/Sheets/LanguagePicker.h"
#include "app/Window/Theme.h"
#include "core/Intake/Intake.h"

namespace tarvi {

namespace {

constexpr int kAddFilesWidth = 440;
constexpr int kAddFilesSpacing = 12;
constexpr int kListHeight = 180;
constexpr int kFileSymbolSide = 13;

}  // namespace

AddFilesSheet::AddFilesSheet(Editor& editor, Preferences& preferences, std::vector<Path> urls, IntakeChecks checks,
                             QWidget* parent)
    : Sheet(kAddFilesWidth, kAddFilesSpacing, parent),
      editor_(editor),
      options_(new IntakeOptions(*this, editor, preferences,
                                 {.transcribe = QStringLiteral("Transcribe on this computer"),
                                  .language = QStringLiteral("Heard in"),
                                  .transcribeHelp = true},
                                 std::move(checks))),
      title_(headline(QStringLiteral("Add Files"))),
      list_(new QListWidget),
      empty_(new QLabel(QStringLiteral("No video files there"))),
      whisperText_(new QLabel),
      add_(new QPushButton(QStringLiteral("Add"))) {
    setWindowTitle(QStringLiteral("Add Files"));
    stack().addWidget(title_);

    list_->setFixedHeight(kListHeight);
    list_->setTextElideMode(Qt::ElideMiddle);
    list_->setUniformItemSizes(true);
    // The rows only show what was found: they can be neither selected nor reached by the keyboard,
    // and Add takes them all.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    // Over the list's centre, while it is empty.
    auto* over = new QVBoxLayout(list_->viewport());
    over->addWidget(empty_, 0, Qt::AlignCenter);
    empty_->setForegroundRole(QPalette::PlaceholderText);
    empty_->hide();
    stack().addWidget(list_);

    // The tick box stays at the left and the language picker at the right: their sizes are fixed,
    // so the stretch between them takes the spare width.
    auto* transcribeRow = new QHBoxLayout;
    options_->transcribe().setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    transcribeRow->addWidget(&options_->transcribe());
    transcribeRow->addStretch();
    auto* languageLabel = new QLabel(options_->language().label());
    languageLabel->setBuddy(&options_->language());
    transcribeRow->addWidget(languageLabel);
    options_->language().setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    transcribeRow->addWidget(&options_->language());
    stack().addLayout(transcribeRow);
    stack().addWidget(&options_->describe());

    QFont caption = Theme::small();
    whisperText_->setFont(caption);
    whisperText_->setForegroundRole(QPalette::PlaceholderText);
    whisperText_->setWordWrap(true);
    whisperText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    whisperText_->hide();
    stack().addWidget(whisperText_);

    connect(add_, &QPushButton::clicked, this, &AddFilesSheet::add);
    stack().addLayout(buttons(add_));

    connect(options_, &IntakeOptions::changed, this, &AddFilesSheet::follow);
    // videos_ is still unset here, so this first call leaves Add disabled until the search ends.
    follow();
    search(QPointer(this), std::move(urls));
}

QString AddFilesSheet::title(std::size_t files) {
    return files == 1 ? QStringLiteral("Add 1 File") : QStringLiteral("Add %1 Files").arg(files);
}

bool AddFilesSheet::ready() const { return videos_ && options_->known(); }

// Static, with its arguments held by value: the sheet may be closed during the search, so after
// the await it is reached only through the QPointer.
QCoro::Task<> AddFilesSheet::search(QPointer<AddFilesSheet> self, std::vector<Path> urls) {
    auto searching = Workers::run([urls = std::move(urls)] { return Intake::videos(urls); });
    std::vector<Path> found = co_await searching;
    if (self) self->list(std::move(found));
}

void AddFilesSheet::list(std::vector<Path> videos) {
    const QIcon film = SymbolIcons::icon(u"film", kFileSymbolSide, Theme::secondary());
    // Updates are held back while the rows go in, so that a long list isn't repainted for each of
    // them.
    list_->setUpdatesEnabled(false);
    for (const Path& video : videos) {
        auto* item = new QListWidgetItem(film, QString::fromStdString(Files::lastComponent(video)), list_);
        item->setToolTip(QString::fromStdString(video.string()));
    }
    list_->setUpdatesEnabled(true);
    // The title and the empty label read the vector before it is moved into videos_, and follow()
    // comes last because it reads videos_.
    title_->setText(title(videos.size()));
    empty_->setVisible(videos.empty());
    videos_ = std::move(videos);
    follow();
}

void AddFilesSheet::follow() {
    // ready() must come first: it is false while videos_ is unset, and the && then keeps the
    // dereference from running.
    add_->setEnabled(ready() && !videos_->empty());
    const auto& missing = options_->whisperMissing();
    whisperText_->setText(missing.value_or(QString()));
    whisperText_->setVisible(missing.has_value());
    emit readyChanged();
}

void AddFilesSheet::add() {
    if (!ready() || videos_->empty()) return;
    editor_.addFiles(*videos_, options_->transcribeNow(), options_->describeNow());
    dismiss();
}

}  // namespace tarvi
