#include "app/Window/Inspector/PlaybookParams.h"

#include <QFormLayout>
#include <QLabel>

#include "app/Window/Inspector/ParamRow.h"

namespace tarvi {

PlaybookParams::PlaybookParams(Editor& editor, QLabel& about, QFormLayout& form, Change change, Done done)
    : editor_(editor), change_(std::move(change)), done_(std::move(done)), about_(about), form_(form) {}

std::string PlaybookParams::stepName(const std::string& key, const Playbook::Param& param) {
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
        for (const auto& [key, row] : rows_) form_.removeRow(row);
        rows_.clear();
        declared_ = declared;
        int position = 0;
        for (const auto& [key, param] : declared) {
            const std::string step = stepName(key, param);
            rows_[key] = insertParamRow(
                form_, position++, new ParamRow(editor_, key, param, valueOf(key),
                                     [this, key, step](const std::string& value, bool live) { change_(key, step, value, live); },
                                     [this, step] { done_(step); }));
        }
    } else {
        for (const auto& [key, row] : rows_) row->setValue(valueOf(key));
    }
}

}  // namespace tarvi
