#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "app/Window/Controls/ClosedRange.h"
#include "core/Playbooks/Playbook.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;

namespace tarvi {

class ColourWell;
class Editor;
class SliderRow;

// The editor of one playbook parameter in the overlay and generator inspectors, its control
// chosen by the declared type: a slider row for "number", a picker for "choice", a switch for
// "toggle", a colour well for "colour", a file button for "media", a text field for anything
// else. Every value goes to the host as text, and only when it differs from the current one.
// The host is told `live` for a change still going on (each typed edit, each colour passed
// through); colours are recorded as one step 0.7 s after the last.
class ParamRow : public QWidget {
    Q_OBJECT
public:
    using Change = std::function<void(const std::string& value, bool live)>;

    ParamRow(Editor& editor, std::string name, Playbook::Param param, std::string value, Change change,
             std::function<void()> done, QWidget* parent = nullptr);

    // The label: the declared one when set (an empty one included), else the key.
    QString label() const;
    // The current value after a project change; a text being typed is kept.
    void setValue(const std::string& value);

    // The number a "number" parameter shows and the range it is offered over.
    struct NumberShown {
        double value = 0;
        ClosedRange range;
        bool operator==(const NumberShown&) const = default;
    };
    static NumberShown number(const Playbook::Param& param, const std::string& value);

private:
    QWidget* makeControl();
    void hand(const std::string& value, bool live) const;
    void pickColour(const std::string& hex) const;
    QCoro::Task<> chooseMedia();
    void showValue();

    Editor& editor_;
    std::string name_;
    Playbook::Param param_;
    std::string value_;
    Change change_;
    std::function<void()> done_;
    QPointer<SliderRow> number_;
    QPointer<QComboBox> choice_;
    QPointer<QCheckBox> toggle_;
    QPointer<ColourWell> colour_;
    QPointer<QPushButton> media_;
    QPointer<QLineEdit> text_;
};

// Puts the row into the form at the position, under its label.
ParamRow* insertParamRow(QFormLayout& form, int position, ParamRow* row);

}  // namespace tarvi
