#pragma once

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QPushButton;
class QHBoxLayout;
class QWidget;

namespace tarvi {

// The inspectors' pickers and switches. Each reports only what the user does, never a value set
// by the program, so showing a project change in place starts no edit.

// A label and the tag it stands for.
struct ChoiceEntry {
    QString label;
    QString tag;
};

// A picker of the entries; `chosen` hears the tag of each entry the user picks.
QComboBox* choiceBox(const std::vector<ChoiceEntry>& entries, std::function<void(const QString& tag)> chosen);
// Shows the entry of the tag; none when no entry stands for it.
void showChoice(QComboBox& box, const QString& tag);
// A picker row added to the form.
QComboBox* choiceRow(QFormLayout& form, const QString& label, const std::vector<ChoiceEntry>& entries,
                     std::function<void(const QString& tag)> chosen);
// A switch row added to the form; `switched` hears the new position.
QCheckBox* toggleRow(QFormLayout& form, const QString& label, bool on, std::function<void(bool on)> switched);
// The buttons side by side from the left, to add under a form.
QHBoxLayout* buttonRow(const std::vector<QWidget*>& buttons);
QPushButton* smallButton(const QString& title, std::function<void()> pressed);

// The tag with the first letter of every word in capitals, a hyphen starting a new word
// ("pan-left" → "Pan-Left").
QString capitalised(const QString& tag);
// Entries labelled with the capitalised form of each tag.
std::vector<ChoiceEntry> capitalisedEntries(const std::vector<QString>& tags);

}  // namespace tarvi
