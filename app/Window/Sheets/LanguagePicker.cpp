/*
 * A combo box whose language rows carry their code as item data, while the first row carries none
 * and stands for the settings' language. A picked row goes to the editor, and the selection is
 * then read back from the project, so the project decides what is shown.
 */
#include "app/Window/Sheets/LanguagePicker.h"

#include <QSignalBlocker>

#include "app/Editor/Editor.h"
#include "app/Editor/Preferences.h"
#include "app/Settings/Settings.h"

namespace tarvi {

namespace {

// The settings' language when none is stored.
constexpr const char* kStandardLanguage = "th";
constexpr int kSettingsRow = 0;

}  // namespace

LanguagePicker::LanguagePicker(Editor& editor, Preferences& preferences, QString label, QWidget* parent)
    : QComboBox(parent), editor_(editor), preferences_(preferences), label_(std::move(label)) {
    setToolTip(QStringLiteral("The language spoken in this project's footage, for transcribing it"));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    addItem(settingsRow());
    // The separator takes a row of its own, so the first language is row 2. Rows are therefore
    // found by their data and not by their place in the language list.
    insertSeparator(count());
    for (const auto& language : Settings::languages)
        addItem(QString::fromUtf8(language.name.data(), static_cast<qsizetype>(language.name.size())),
                QString::fromUtf8(language.code.data(), static_cast<qsizetype>(language.code.size())));
    follow();
    connect(&editor_, &Editor::projectChanged, this, &LanguagePicker::follow);
    // activated comes only from the user's choice, so setCurrentIndex() in follow() does not lead
    // back to choose().
    connect(this, &QComboBox::activated, this, &LanguagePicker::choose);
    connect(&preferences_, &Preferences::changed, this, [this](const QString& key) {
        if (key == QLatin1String("language")) setItemText(kSettingsRow, settingsRow());
    });
}

QString LanguagePicker::settingsRow(const Preferences& preferences) {
    const std::string code = preferences.string("language").value_or(kStandardLanguage);
    return QString::fromStdString(Settings::languageName(code)) + QStringLiteral(" (from Settings)");
}

// With no language in the project and none in the settings, the result is "th".
std::string LanguagePicker::spoken(const Project& project, const Preferences& preferences) {
    return project.language.value_or(preferences.string("language").value_or(kStandardLanguage));
}

void LanguagePicker::follow() {
    const auto& language = editor_.project().language;
    // findData() gives -1 for a language that is not offered, and setting that index clears the
    // selection.
    const int row = language ? findData(QString::fromStdString(*language)) : kSettingsRow;
    if (row == currentIndex()) return;
    const QSignalBlocker quiet(this);
    setCurrentIndex(row);
}

void LanguagePicker::choose(int row) {
    // The settings row has no data, so its variant is invalid and the project's own language is
    // cleared.
    const QVariant code = itemData(row);
    editor_.setLanguage(code.isValid() ? std::optional(code.toString().toStdString()) : std::nullopt);
    // A choice the editor took as no change leaves the selection where the project says.
    follow();
}

}  // namespace tarvi
