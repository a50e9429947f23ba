/*
 * Builds the small Qt controls the inspector forms are made of and wires each one to a callback.
 * The signals used are those Qt does not emit when code sets a value, so showChoice or setChecked
 * calls nothing back. Each callback lives in a connection whose context is the control itself, so
 * it goes when the control is deleted. A control that is not put in a form row is returned without
 * a parent, and the caller's layout has to take it.
 */
#include "app/Window/Inspector/FormControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Theme.h"

namespace tarvi {

QComboBox* choiceBox(const std::vector<ChoiceEntry>& entries, std::function<void(const QString& tag)> chosen) {
    auto* box = new QComboBox;
    box->setFont(Theme::font());
    for (const ChoiceEntry& entry : entries) box->addItem(entry.label, entry.tag);
    // `activated` also fires when the user picks the entry already shown, so `chosen` may hear the
    // same tag twice. currentIndexChanged would fire for showChoice as well.
    QObject::connect(box, &QComboBox::activated, box, [box, chosen = std::move(chosen)](int index) {
        if (index >= 0) chosen(box->itemData(index).toString());
    });
    return box;
}

// findData gives -1 for an unknown tag, and setting index -1 leaves the box blank.
void showChoice(QComboBox& box, const QString& tag) { box.setCurrentIndex(box.findData(tag)); }

QComboBox* choiceRow(QFormLayout& form, const QString& label, const std::vector<ChoiceEntry>& entries,
                     std::function<void(const QString& tag)> chosen) {
    QComboBox* box = choiceBox(entries, std::move(chosen));
    form.addRow(secondaryText(label), box);
    return box;
}

QCheckBox* toggleRow(QFormLayout& form, const QString& label, bool on, std::function<void(bool on)> switched) {
    auto* box = new QCheckBox;
    box->setChecked(on);
    // `clicked` carries the new position; `toggled` would also answer to setChecked.
    QObject::connect(box, &QCheckBox::clicked, box, std::move(switched));
    form.addRow(secondaryText(label), box);
    return box;
}

QHBoxLayout* buttonRow(const std::vector<QWidget*>& buttons) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 0, 12, 8);
    row->setSpacing(6);
    for (QWidget* button : buttons) row->addWidget(button);
    row->addStretch(1);
    return row;
}

QPushButton* smallButton(const QString& title, std::function<void()> pressed) {
    auto* button = new QPushButton(title);
    button->setFont(Theme::small());
    QObject::connect(button, &QPushButton::clicked, button, std::move(pressed));
    return button;
}

QString capitalised(const QString& tag) {
    QString label = tag;
    bool wordStart = true;
    for (QChar& character : label) {
        if (wordStart) character = character.toUpper();
        // Set after the character is handled, so a hyphen or space raises the one that follows it.
        // Letters inside a word are left as they are: "fooBar" gives "FooBar".
        wordStart = character == u'-' || character.isSpace();
    }
    return label;
}

std::vector<ChoiceEntry> capitalisedEntries(const std::vector<QString>& tags) {
    std::vector<ChoiceEntry> entries;
    for (const QString& tag : tags) entries.push_back({capitalised(tag), tag});
    return entries;
}

}  // namespace tarvi
