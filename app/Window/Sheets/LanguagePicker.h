#pragma once

#include <QComboBox>
#include <QString>

#include <string>

#include "core/Format/Project.h"

namespace tarvi {

class Editor;
class Preferences;

// The one control that sets the spoken language of a project's footage. Its first row follows
// the settings' language (the project then has none of its own); the others name a language. A
// choice goes to the editor as one undo step; the selection follows the project, so an undo moves
// it, and the first row follows the settings as they change. The embedding view shows `label()`
// beside it. Main thread only.
class LanguagePicker : public QComboBox {
    Q_OBJECT
public:
    LanguagePicker(Editor& editor, Preferences& preferences, QString label, QWidget* parent = nullptr);

    const QString& label() const { return label_; }

    // The text of the first row: the settings' language and " (from Settings)".
    QString settingsRow() const { return settingsRow(preferences_); }
    static QString settingsRow(const Preferences& preferences);
    // The language the footage is taken to speak: the project's own, else the settings' one.
    static std::string spoken(const Project& project, const Preferences& preferences);

private:
    // The row of the project's language; the settings row when it has none, no row when its
    // language is not offered.
    void follow();
    void choose(int row);

    Editor& editor_;
    Preferences& preferences_;
    QString label_;
};

}  // namespace tarvi
