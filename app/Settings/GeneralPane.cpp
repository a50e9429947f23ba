/*
 * Builds the three sections of a settings form and keeps the folder rows and the language box in
 * step with Preferences. The controls only write preferences; what they show is set in refresh,
 * which runs at the end of construction and again when one of the keys shown here changes. The
 * folder dialog comes in as a function, so the pane itself does not depend on a real one.
 */
#include "app/Settings/GeneralPane.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/Editor/Preferences.h"
#include "app/Settings/Settings.h"
#include "app/Settings/SettingsForm.h"
#include "app/Settings/Switch.h"
#include "app/Window/Controls/ElidedLabel.h"
#include "app/Window/Theme.h"
#include "platform/system/HomeFolder.h"

namespace tarvi {

namespace {

const char* const languageKey = "language";
const char* const standardLanguage = "th";

// A switch of the updater, which this build does not have: shown, never on, never changed.
Switch* updaterSwitch(const QString& title) {
    auto* off = new Switch(title);
    off->setEnabled(false);
    return off;
}

}  // namespace

// The build calls must come before refresh, which uses the labels, buttons and combo box they
// create without checking for null.
GeneralPane::GeneralPane(Preferences& preferences, FolderChooser choose, QWidget* parent)
    : QWidget(parent), preferences_(preferences), choose_(std::move(choose)) {
    SettingsForm* form = SettingsForm::filling(*this, size);
    buildUpdates(*form);
    buildFolders(*form);
    buildLanguage(*form);
    connect(&preferences_, &Preferences::changed, this, [this](const QString& key) {
        if (key == QLatin1String(languageKey)) refresh();
        for (const Folder& folder : folders_)
            if (key == QLatin1String(folder.key)) refresh();
    });
    refresh();
}

GeneralPane::FolderChooser GeneralPane::dialog() {
    return [](QWidget* over, const QString& start) -> std::optional<QString> {
        const QString chosen = QFileDialog::getExistingDirectory(over, QStringLiteral("Choose a Folder"), start);
        // Qt returns an empty string when the dialog is cancelled; it becomes nullopt so that
        // choose can tell it from a folder.
        if (chosen.isEmpty()) return std::nullopt;
        return chosen;
    };
}

QString GeneralPane::folderText(const QString& path, const QString& standard) {
    if (path.isEmpty()) return standard;
    const QString home = QString::fromStdString(homeFolder().string());
    // With a home of "/" the root folder itself would be shown as "~", so such a home is not
    // abbreviated.
    if (!home.isEmpty() && home != QLatin1String("/")) {
        if (path == home) return QStringLiteral("~");
        // The slash keeps a neighbour with the same beginning apart: with home "/home/me",
        // "/home/me/Videos" becomes "~/Videos", while "/home/meg" stays whole.
        if (path.startsWith(home + u'/')) return QStringLiteral("~") + path.mid(home.size());
    }
    return path;
}

void GeneralPane::buildUpdates(SettingsForm& form) {
    FormSection* section = form.addSection(QStringLiteral("Updates"));
    section->addRow(QStringLiteral("Version"), SettingsForm::label(QStringLiteral(TARVI_VERSION), SettingsForm::rowFont(), Theme::secondary()));
    for (const QString& title :
         {QStringLiteral("Check for updates automatically"), QStringLiteral("Download and install them without asking")})
        section->addRow(title, updaterSwitch(title));
    auto* check = new QPushButton(QStringLiteral("Check Now"));
    check->setEnabled(false);
    section->addRow({}, check);
    section->addWide(SettingsForm::label(QStringLiteral("Updates are not available in this build."), SettingsForm::callout(),
                                         Theme::secondary()));
}

void GeneralPane::buildFolders(SettingsForm& form) {
    FormSection* section = form.addSection(QStringLiteral("Library"));
    // The order matters: titles below is matched to these entries by index, and index 0 is the row
    // that gets the explanation.
    folders_ = {{"libraryFolder", QStringLiteral("~/Videos/Tarvi")},
                {"soundsFolder", QStringLiteral("Sounds in the library")},
                {"musicFolder", QStringLiteral("Music in the library")}};
    const QString titles[] = {QStringLiteral("Library"), QStringLiteral("Sounds"), QStringLiteral("Music")};
    for (std::size_t index = 0; index < folders_.size(); ++index) {
        Folder& folder = folders_[index];
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        folder.text = new ElidedLabel({}, SettingsForm::rowFont(), Theme::secondary(), Qt::ElideMiddle);
        line->addWidget(folder.text, 1);
        auto* pick = new QPushButton(QStringLiteral("Choose…"));
        // Captures the index and looks the folder up at the click, as the reference named folder
        // belongs to one pass of the loop.
        connect(pick, &QPushButton::clicked, this, [this, index] { choose(folders_[index]); });
        line->addWidget(pick);
        folder.reset = new QPushButton(QStringLiteral("Default"));
        folder.reset->setToolTip(QStringLiteral("Back to ") + folder.standard);
        // Stores an empty string, which refresh then shows as the standard text, with this button
        // hidden.
        connect(folder.reset, &QPushButton::clicked, this, [this, key = folder.key] { preferences_.set(key, ""); });
        line->addWidget(folder.reset);
        section->addRow(titles[index], content,
                        index == 0 ? QStringLiteral("Your editing style in one folder: caption styles, playbooks, and the "
                                                    "sounds and music unless they are set below")
                                   : QString(),
                        FormSection::Span::fill);
    }
}

void GeneralPane::buildLanguage(SettingsForm& form) {
    FormSection* section = form.addSection(QStringLiteral("Transcription"));
    language_ = new QComboBox;
    // The name is what the box shows; the code rides along as item data, which is what gets stored
    // and what refresh searches for.
    for (const Settings::Language& language : Settings::languages) language_->addItem(SettingsForm::shown(language.name), SettingsForm::shown(language.code));
    // Qt emits activated only for a choice made by the person, so the setCurrentIndex in refresh
    // does not write the preference back.
    connect(language_, &QComboBox::activated, this, [this](int index) {
        preferences_.set(languageKey, language_->itemData(index).toString().toStdString());
    });
    section->addRow(QStringLiteral("Language"), language_,
                    QStringLiteral("The language spoken in the footage, for a project that has none of its own"));
}

// An unset folder and one stored as empty both come back as an empty string, so the callers treat
// them alike.
QString GeneralPane::stored(const char* key) const {
    return QString::fromStdString(preferences_.string(key).value_or(""));
}

// A cancelled dialog leaves the preference as it was. The dialog starts in the folder now stored,
// or gets an empty start when there is none.
void GeneralPane::choose(const Folder& folder) {
    if (const std::optional<QString> chosen = choose_(this, stored(folder.key)))
        preferences_.set(folder.key, chosen->toStdString());
}

void GeneralPane::refresh() {
    for (const Folder& folder : folders_) {
        const QString path = stored(folder.key);
        folder.text->setText(folderText(path, folder.standard));
        folder.reset->setVisible(!path.isEmpty());
    }
    // The standard language stands in only when the preference is unset.
    const QString code = QString::fromStdString(preferences_.string(languageKey).value_or(standardLanguage));
    // For a code that is not in the list findData gives -1, which leaves the box with nothing
    // selected; the preference keeps its value.
    language_->setCurrentIndex(language_->findData(code));
}

}  // namespace tarvi
