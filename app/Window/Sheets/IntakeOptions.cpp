/*
 * Keeps two check boxes and a language picker in step with the stored preferences and with what a
 * worker learns about this computer. A click writes a preference, and a change of either
 * preference leads to follow(), which sets the controls again and emits changed(). The worker's
 * answers reach follow() through take(), so the rules for what can be switched stand in one place.
 */
#include "app/Window/Sheets/IntakeOptions.h"

#include <QCheckBox>
#include <QCoro/QCoroFuture>

#include "app/Editor/Preferences.h"
#include "app/Editor/Workers.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Sheets/LanguagePicker.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int kIntakeSymbolSide = 13;

}  // namespace

IntakeOptions::IntakeOptions(QWidget& sheet, Editor& editor, Preferences& preferences, const Labels& labels,
                             IntakeChecks checks)
    : QObject(&sheet),
      preferences_(preferences),
      transcribe_(new QCheckBox(labels.transcribe, &sheet)),
      language_(new LanguagePicker(editor, preferences, labels.language, &sheet)),
      describe_(new QCheckBox(QStringLiteral("Describe Clips"), &sheet)),
      transcribeHelp_(labels.transcribeHelp) {
    describe_->setIcon(SymbolIcons::icon(u"sparkles", kIntakeSymbolSide, Theme::text()));
    // clicked comes only from the user, not from setChecked(), so follow() can set the boxes
    // without writing the preferences back.
    connect(transcribe_, &QCheckBox::clicked, this,
            [this](bool on) { preferences_.set(kTranscribeKey, on); });
    connect(describe_, &QCheckBox::clicked, this, [this](bool on) { preferences_.set(kDescribeKey, on); });
    // A switch turned in another sheet, in any window, shows here at once.
    connect(&preferences_, &Preferences::changed, this, [this](const QString& key) {
        if (key == QLatin1String(kTranscribeKey) || key == QLatin1String(kDescribeKey)) follow();
    });
    follow();
    ask(QPointer(this), std::move(checks));
}

// Static, with a guarded pointer, because the object may be destroyed while the worker is asking;
// it is touched only after the check that follows the wait.
QCoro::Task<> IntakeOptions::ask(QPointer<IntakeOptions> self, IntakeChecks checks) {
    auto asking = Workers::run([checks = std::move(checks)] {
        return Answers{checks.whisperMissing(), checks.hasKey()};
    });
    const Answers answers = co_await asking;
    if (self) self->take(answers);
}

void IntakeOptions::take(const Answers& answers) {
    known_ = true;
    if (answers.whisperMissing) whisperMissing_ = QString::fromStdString(*answers.whisperMissing);
    hasKey_ = answers.hasKey;
    follow();
}

// The box shows the stored wish even while it is disabled, so its state alone is not enough. With
// nothing stored it is checked from the start, yet this stays false until the answers arrive.
bool IntakeOptions::transcribeNow() const { return transcribe_->isChecked() && known_ && !whisperMissing_; }

// Needs no test of known_, since hasKey_ stays false until take() has run.
bool IntakeOptions::describeNow() const { return describe_->isChecked() && hasKey_; }

void IntakeOptions::follow() {
    const bool transcribing = preferences_.boolean(kTranscribeKey).value_or(true);
    transcribe_->setChecked(transcribing);
    describe_->setChecked(preferences_.boolean(kDescribeKey).value_or(false));

    transcribe_->setEnabled(known_ && !whisperMissing_);
    // Depends on the stored switch alone, so a language can be picked before the answers arrive or
    // while whisper is missing.
    language_->setEnabled(transcribing);
    describe_->setEnabled(transcribing && hasKey_);
    if (transcribeHelp_)
        transcribe_->setToolTip(whisperMissing_.value_or(
            QStringLiteral("With whisper, free. Files over ten minutes are transcribed whole.")));
    describe_->setToolTip(hasKey_ ? QStringLiteral("Once transcribed, each clip gets a title and a summary from the "
                                                   "model for light work, charged to your OpenRouter key")
                                  : QStringLiteral("Add your OpenRouter key in Settings ▸ AI to describe clips"));
    emit changed();
}

}  // namespace tarvi
