/*
 * Shows a book's declared parameters as form rows and passes the edits made in them to the host.
 * show() compares the declarations with those of its last call: equal ones keep their rows and get
 * new values, different ones have the rows removed and made again. An edit reaches change_ with
 * its key and step name, and a finished one ends the editor's drag under that same name.
 */
#include "app/Window/Inspector/PlaybookParams.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Inspector/ParamRow.h"

namespace tarvi {
namespace {

QLabel& aboutLabel(QVBoxLayout& column) {
    QLabel* about = secondaryText(QString());
    about->setContentsMargins(12, 4, 12, 0);
    column.addWidget(about);
    return *about;
}

QFormLayout& formIn(QVBoxLayout& column) {
    auto* fields = new QWidget;
    column.addWidget(fields);
    return *inspectorForm(*fields);
}

}  // namespace

// Members are initialised in the order they are declared, about_ before form_, which puts the text
// above the form in the column.
PlaybookParams::PlaybookParams(Editor& editor, QVBoxLayout& column, Change change)
    : editor_(editor), change_(std::move(change)), about_(aboutLabel(column)), form_(formIn(column)) {}

std::string PlaybookParams::stepName(const std::string& key, const Playbook::Param& param) {
    // A label "Size" gives "Change Size"; with no label the key "size" gives "Change size".
    return "Change " + param.label.value_or(key);
}

ParamRow* PlaybookParams::row(const std::string& key) const {
    const auto found = rows_.find(key);
    return found == rows_.end() ? nullptr : found->second;
}

void PlaybookParams::show(const std::optional<Book>& book, const std::optional<PlaybookValues>& given) {
    const auto about = book ? book->playbook.about : std::nullopt;
    about_.setText(QString::fromStdString(about.value_or("")));
    about_.setVisible(about.has_value());

    // The map keeps the keys in ascending order.
    const std::map<std::string, Playbook::Param> declared =
        book ? book->playbook.params.value_or(std::map<std::string, Playbook::Param>()) : std::map<std::string, Playbook::Param>();
    const PlaybookValues values = book ? book->values(given) : PlaybookValues();
    const auto valueOf = [&values](const std::string& key) {
        const auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    };
    if (declared != declared_) {
        // Removing a form row also deletes its widgets, so the pointers in rows_ are dead from
        // here until the map is cleared.
        for (const auto& [key, row] : rows_) form_.removeRow(row);
        rows_.clear();
        declared_ = declared;
        // Counting from 0 puts the parameter rows above those the host has added to the form.
        int position = 0;
        for (const auto& [key, param] : declared) {
            const std::string step = stepName(key, param);
            rows_[key] = insertParamRow(
                form_, position++, new ParamRow(editor_, key, param, valueOf(key),
                                     [this, key, step](const std::string& value, bool live) { change_(key, step, value, live); },
                                     [this, step] { editor_.endDrag(step); }));
        }
    } else {
        for (const auto& [key, row] : rows_) row->setValue(valueOf(key));
    }
}

}  // namespace tarvi
