#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/Playbooks/Book.h"

class QFormLayout;
class QLabel;
class QVBoxLayout;

namespace tarvi {

class Editor;
class ParamRow;

// The part of the overlay and generator inspectors that edits a playbook's parameters: the
// book's about text, and a form whose first rows are one parameter row per declared key, in key
// order; the host adds its own rows below them. The rows are kept by key: a project change gives
// them their new values in place, and only a different set of declarations makes them anew. A
// row that says it is done ends the editor's open drag under the parameter's step name.
class PlaybookParams {
public:
    // A parameter's new value, with its undo step name ("Change " and the label or key).
    using Change = std::function<void(const std::string& key, const std::string& step, const std::string& value, bool live)>;

    // Lays the about text and the form into the host's column, which owns them.
    PlaybookParams(Editor& editor, QVBoxLayout& column, Change change);

    QFormLayout& form() const { return form_; }

    // The book's parameters with the placement's own values over its defaults; nothing without a book.
    void show(const std::optional<Book>& book, const std::optional<PlaybookValues>& given);

    // The row of a key, or null.
    ParamRow* row(const std::string& key) const;

    // The undo step name of a parameter.
    static std::string stepName(const std::string& key, const Playbook::Param& param);

private:
    Editor& editor_;
    Change change_;
    QLabel& about_;
    QFormLayout& form_;
    std::map<std::string, Playbook::Param> declared_;
    std::map<std::string, ParamRow*> rows_;  // owned by the form
};

}  // namespace tarvi
