/*
 * Lets the user keep, test and remove the OpenRouter key and choose the models for three kinds of
 * work. Key changes go to a KeyQueue, whose written signal later tells how the store took them,
 * while model names go straight to the preferences. The handlers for the key only set the pane's
 * state (saved_, failure_, checked_, checking_) and then call refresh(), which brings the widgets
 * in line with it. Reads and tests finish later, so they compare changes_, the count of edits to
 * the key, to drop an answer that an edit has overtaken.
 */
#include "app/Settings/AIPane.h"

#include <QCoro/QCoroFuture>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <array>
#include <cstdlib>

#include "app/Editor/Preferences.h"
#include "app/Editor/Workers.h"
#include "app/Settings/Keychain.h"
#include "app/Settings/SettingsForm.h"
#include "app/Settings/SymbolLabel.h"
#include "app/Window/Theme.h"
#include "core/AI/OpenRouter.h"
#include "core/AI/OpenRouterAddress.h"
#include "core/Transcription/Scribe.h"
#include "platform/text/Unicode.h"

namespace tarvi {

namespace {

// One row of the Models section: key is the name in the preferences, and standard is what the
// field shows while nothing is stored under it.
struct ModelField {
    const char* title;
    const char* key;
    const char* standard;
    const char* help;
};

const std::array<ModelField, 3> modelFields{{
    {"Light Work", "lightModel", "anthropic/claude-haiku-5.5",
     "Describing clips, a video's look and sound, fixing words: routine work, on a cheaper model"},
    {"Finding Videos", "judgementModel", "anthropic/claude-sonnet-5.5",
     "Ideas, cutting to your words and revising cuts: judgement across the footage, on a stronger model"},
    {"Transcription", "transcriptionModel", Scribe::standardModel,
     "Transcribe with Scribe: the speech-to-text model on OpenRouter. Transcribing on this computer is whisper, "
     "and free."},
}};

}  // namespace

// Both sections are built before the key is looked up, because refresh() writes to widgets they
// create. given_ says only that the environment variable exists; saved_ says whether a key was
// found.
AIPane::AIPane(Preferences& preferences, KeyStore& store, QWidget* parent)
    : QWidget(parent),
      preferences_(preferences),
      queue_(store),
      given_(std::getenv("OPENROUTER_API_KEY") != nullptr) {
    SettingsForm* form = SettingsForm::filling(*this, size);
    buildKeySection(*form);
    buildModelSection(*form);
    connect(&queue_, &KeyQueue::written, this, &AIPane::written);
    // A key in the environment takes the store's place, so it is known at once.
    if (given_) saved_ = Keychain::openRouter().has_value();
    else readSaved();
    refresh();
}

// Asks a key check still running on a worker to stop; the coroutines waiting here notice through
// their QPointer that the pane has gone.
AIPane::~AIPane() { stop_.request_stop(); }

void AIPane::buildKeySection(SettingsForm& form) {
    FormSection* section = form.addSection(QStringLiteral("OpenRouter"));
    key_ = new QLineEdit;
    key_->setEchoMode(QLineEdit::Password);
    key_->setEnabled(!given_);
    key_->setMinimumWidth(300);
    key_->setToolTip(QStringLiteral("Your OpenRouter key, kept in the keyring. It pays for Scribe and for the AI run "
                                    "in Tarvi; MCP uses your Claude plan instead."));
    // textChanged also fires when the code clears the field, which typed() passes over because the
    // text is empty.
    connect(key_, &QLineEdit::textChanged, this, &AIPane::typed);
    section->addRow(QStringLiteral("Key"), key_);

    failureText_ = new SymbolLabel(QStringLiteral("exclamationmark.triangle.fill"), {}, SettingsForm::warning(),
                                   SettingsForm::callout());
    failureRow_ = section->addWide(failureText_);

    auto* status = new QWidget;
    auto* line = new QHBoxLayout(status);
    line->setContentsMargins(0, 0, 0, 0);
    savedText_ = new SymbolLabel(QStringLiteral("checkmark.circle.fill"),
                                 given_ ? QStringLiteral("A key is given to this copy")
                                        : QStringLiteral("A key is saved in your keyring"),
                                 SettingsForm::good(), SettingsForm::callout());
    line->addWidget(savedText_, 1);
    progress_ = new QProgressBar;
    // An empty range makes the bar show activity without a percentage, as the length of a check is
    // not known.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedSize(40, 6);
    line->addWidget(progress_);
    test_ = new QPushButton(QStringLiteral("Test Key"));
    test_->setFont(SettingsForm::callout());
    connect(test_, &QPushButton::clicked, this, [this] { test(); });
    line->addWidget(test_);
    // Remove acts on the store alone, so it is not offered for a key that comes from the
    // environment.
    if (!given_) {
        auto* remove = new QPushButton(QStringLiteral("Remove"));
        remove->setFont(SettingsForm::callout());
        connect(remove, &QPushButton::clicked, this, &AIPane::remove);
        line->addWidget(remove);
    }
    statusRow_ = section->addWide(status);

    checkedText_ = SettingsForm::label({}, SettingsForm::callout(), Theme::secondary());
    checkedText_->setWordWrap(true);
    checkedRow_ = section->addWide(checkedText_);
}

void AIPane::buildModelSection(SettingsForm& form) {
    FormSection* section = form.addSection(QStringLiteral("Models"));
    for (const ModelField& model : modelFields) {
        auto* field = new QLineEdit(QString::fromStdString(preferences_.string(model.key).value_or(model.standard)));
        field->setPlaceholderText(QString::fromUtf8(model.standard));
        field->setMinimumWidth(260);
        field->setToolTip(QString::fromUtf8(model.help));
        // textEdited fires for the user's typing only, so the setText below does not write the
        // value back to the preferences.
        connect(field, &QLineEdit::textEdited, this,
                [this, key = model.key](const QString& text) { preferences_.set(key, text.toStdString()); });
        // Follows changes made elsewhere. A change that came from this field finds the same text
        // and leaves it alone, since setting it again would move the cursor. The field is the
        // receiver, so the connection ends with it.
        connect(&preferences_, &Preferences::changed, field, [this, field, model](const QString& key) {
            if (key != QLatin1String(model.key)) return;
            const QString stored = QString::fromStdString(preferences_.string(model.key).value_or(model.standard));
            if (field->text() != stored) field->setText(stored);
        });
        section->addRow(QString::fromUtf8(model.title), field, field->toolTip());
    }
    auto* link = new QLabel(
        QStringLiteral("<a href=\"%1/models\" style=\"color: %2; text-decoration: none;\">Models on OpenRouter</a>")
            .arg(QString::fromUtf8(standardOpenRouterAddress), Theme::accent().name()));
    link->setFont(SettingsForm::callout());
    link->setOpenExternalLinks(true);
    section->addWide(link);
}

QCoro::Task<> AIPane::readSaved() {
    // Made before the wait, since afterwards the pane may be gone and its members must not be
    // touched until this has been checked.
    QPointer<AIPane> self(this);
    auto reading = queue_.read();
    const std::optional<std::string> key = co_await reading;
    // A key typed or removed meanwhile tells more than the first look.
    if (self && changes_ == 0) {
        saved_ = key.has_value();
        refresh();
    }
}

// There is no save button: a change of the text is handed to the queue at once, so typing "sk" by
// hand queues "s" and then "sk". An emptied field neither deletes the stored key nor counts as a
// change; only remove() does that. saved_ is left for written() to set.
void AIPane::typed(const QString& text) {
    const std::string whole = text.toStdString();
    const std::string_view key = Unicode::trimWhiteSpace(whole);
    if (key.empty()) return;
    ++changes_;
    queue_.write(std::string(key));
    checked_.clear();
    failure_.clear();
    refresh();
}

// Shows the key as gone at once; should the store fail to drop it, written() puts saved_ back.
// Clearing the field calls typed() with empty text, which queues nothing, so the removal stays the
// last write.
void AIPane::remove() {
    ++changes_;
    queue_.write(std::nullopt);
    saved_ = false;
    checked_.clear();
    failure_.clear();
    key_->clear();
    refresh();
}

// The store's answer replaces what the pane assumed. A failure can come with stored still true, as
// when a new key could not be written over an old one.
void AIPane::written(quint64, const QString& failure, bool stored) {
    failure_ = failure;
    saved_ = stored;
    refresh();
}

QCoro::Task<> AIPane::test() {
    QPointer<AIPane> self(this);
    // Remembers which key the answer will be about: if this is 3 and the user types a letter
    // during the check, changes_ is 4 and the sentence is dropped below.
    const std::uint64_t tested = changes_;
    checking_ = true;
    refresh();
    // The read waits for the writes still running, so the key tested is the one last typed.
    auto reading = queue_.read();
    const std::optional<std::string> key = co_await reading;
    std::optional<std::string> sentence;
    if (self && key) {
        // The worker gets its own copy of the key and a stop token, so it needs nothing from the
        // pane, which may close meanwhile.
        auto checking = Workers::run([key = *key, stop = stop_.get_token()] { return OpenRouter(key).check(stop); });
        sentence = co_await checking;
    }
    // Checked again, as the pane may have closed during either wait. The bar stops and the button
    // comes back even when no key was found or the answer is out of date.
    if (self) {
        checking_ = false;
        if (sentence && tested == changes_) checked_ = QString::fromStdString(*sentence);
        refresh();
    }
}

// Works only from the state fields, so it can be called after any change and as often as needed; a
// handler that skips it leaves the pane showing old state.
void AIPane::refresh() {
    key_->setPlaceholderText(saved_ ? QStringLiteral("Paste a new key to replace it")
                                    : QString::fromUtf8(OpenRouter::keyPrefix.data(),
                                                        static_cast<qsizetype>(OpenRouter::keyPrefix.size())) +
                                          QStringLiteral("…"));
    failureText_->setText(failure_);
    failureRow_->setVisible(!failure_.isEmpty());
    // Under a failure the row keeps its buttons for the key the store still holds, but does not
    // claim that the key typed was saved.
    statusRow_->setVisible(saved_);
    savedText_->setVisible(failure_.isEmpty());
    progress_->setVisible(checking_);
    test_->setEnabled(!checking_);
    checkedText_->setText(checked_);
    // The result of a check is about a stored key, so it is hidden once none is saved.
    checkedRow_->setVisible(saved_ && !checked_.isEmpty());
}

}  // namespace tarvi
