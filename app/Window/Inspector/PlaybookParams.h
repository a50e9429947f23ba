#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/Playbooks/Book.h"

class QFormLayout;
class QLabel;

namespace tarvi {

class Editor;
class ParamRow;

// The part of the overlay and generator inspectors that edits a playbook's parameters: the
// book's about text, and one parameter row per declared key, in key order, at the top of the
// host's form. The rows are kept by key: a project change gives them their new values in place,
// and only a different set of declarations makes them anew. The host owns the label and the form.
class PlaybookParams {
public:
    // A parameter's new value, with its undo step name ("Change " and the label or key).
    using Change = std::function<void(const std::string& key, const std::string& step, const std::string& value, bool live)>;
    using Done = std::function<void(const std::string& step)>;

    PlaybookParams(Editor& editor, QLabel& about, QFormLayout& form, Change change, Done done);

    // The book's parameters with the placement's own values over its defaults; nothing without a book.
    void show(const std::optional<Book>& book, const std::optional<PlaybookValues>& given);

    // The row of a key, or null.
    ParamRow* row(const std::string& key) const;

    // The undo step name of a parameter.
    static std::string stepName(const std::string& key, const Playbook::Param& param);

private:
    Editor& editor_;
    Change change_;
    Done done_;
    QLabel& about_;
    QFormLayout& form_;
    std::map<std::string, Playbook::Param> declared_;
    std::map<std::string, ParamRow*> rows_;  // owned by the form
};

}  // namespace tarvi
