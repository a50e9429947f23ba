/*
 * Turns one playbook parameter into a control chosen by the parameter's type and reports edits
 * through change_. value_ is the last value given to the constructor or setValue(); an edit does
 * not alter it, so the owner has to pass the new value back through setValue(). Edits equal to
 * value_ are dropped. The live flag is true for typing and colour picking, where edits come in a
 * run, and false for the other controls.
 */
#include "app/Window/Inspector/ParamRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <filesystem>

#include "app/Editor/Editor.h"
#include "app/Editor/UiPort.h"
#include "app/Window/Controls/CommitOnLeave.h"
#include "app/Window/Inspector/ColourWell.h"
#include "app/Window/Inspector/FormControls.h"
#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Inspector/SliderRow.h"
#include "app/Window/Sheets/FileTypes.h"
#include "platform/text/NumberText.h"

namespace tarvi {
namespace {

// A bound that is not a finite number counts as unset.
std::optional<double> finite(const std::optional<double>& bound) {
    return bound && std::isfinite(*bound) ? bound : std::nullopt;
}

QString mediaTitle(const std::string& value) {
    if (value.empty()) return QStringLiteral("Choose…");
    return QString::fromStdString(std::filesystem::path(value).filename().string());
}

}  // namespace

ParamRow::ParamRow(Editor& editor, std::string name, Playbook::Param param, std::string value, Change change,
                   std::function<void()> done, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      name_(std::move(name)),
      param_(std::move(param)),
      value_(std::move(value)),
      change_(std::move(change)),
      done_(std::move(done)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(makeControl());
    showValue();
}

QString ParamRow::label() const { return QString::fromStdString(param_.label.value_or(name_)); }

// Text that is no number shows as the lower bound. Without a maximum the upper end is the value
// itself, but at least 1: with no bounds set, "3" gives 3 within 0 to 3, "0.4" gives 0.4 within 0
// to 1, and unreadable text gives 0 within 0 to 1.
ParamRow::NumberShown ParamRow::number(const Playbook::Param& param, const std::string& value) {
    const auto read = NumberText::read(value);
    const auto min = finite(param.min);
    const auto max = finite(param.max);
    const double lower = min.value_or(0);
    const double upper = max ? *max : std::max(read.value_or(1), 1.0);
    return {read.value_or(lower), {lower, upper}};
}

// Sets the one pointer that belongs to the control it makes; showValue() later goes by which of
// them is set. A type not named here gets the text field.
QWidget* ParamRow::makeControl() {
    const std::string& type = param_.type;
    if (type == "number") {
        const NumberShown shown = number(param_, value_);
        number_ = new SliderRow(label(), shown.value, shown.range,
                                [this](double picked) { hand(NumberText::shortest(picked), false); });
        return number_;
    }
    if (type == "choice") {
        std::vector<ChoiceEntry> entries;
        // A parameter without options gives an empty box.
        for (const std::string& option : param_.options.value_or(std::vector<std::string>()))
            entries.push_back({QString::fromStdString(option), QString::fromStdString(option)});
        choice_ = choiceBox(entries, [this](const QString& tag) { hand(tag.toStdString(), false); });
        return choice_;
    }
    if (type == "toggle") {
        toggle_ = new QCheckBox;
        // clicked comes from the user alone, not from setChecked(), so showing a value does not
        // report it back as an edit.
        connect(toggle_, &QCheckBox::clicked, this, [this](bool on) { hand(on ? "true" : "false", false); });
        return toggle_;
    }
    if (type == "colour") {
        colour_ = new ColourWell(value_, label(), [this](const std::string& hex) { pickColour(hex); });
        return colour_;
    }
    if (type == "media") {
        media_ = smallButton(QString(), [this] { chooseMedia(); });
        return media_;
    }
    text_ = new QLineEdit(QString::fromStdString(value_));
    // textEdited stays silent on setText(), so only typing is handed on. Each keystroke is live,
    // and done_ tells the owner when the field is committed.
    connect(text_, &QLineEdit::textEdited, this, [this](const QString& typed) { hand(typed.toStdString(), true); });
    committing(*text_, [this] { done_(); });
    return text_;
}

void ParamRow::setValue(const std::string& value) {
    if (value == value_) return;
    value_ = value;
    showValue();
}

void ParamRow::showValue() {
    if (number_) {
        const NumberShown shown = number(param_, value_);
        number_->setValue(shown.value, shown.range);
    }
    if (choice_) showChoice(*choice_, QString::fromStdString(value_));
    // Only the exact text "true" ticks the box, matching what the box itself hands on; anything
    // else shows as off.
    if (toggle_) toggle_->setChecked(value_ == "true");
    if (colour_) colour_->setHex(value_);
    if (media_) media_->setText(mediaTitle(value_));
    // While the user types, the value does not overwrite the field.
    if (text_ && !text_->hasFocus()) text_->setText(QString::fromStdString(value_));
}

void ParamRow::hand(const std::string& value, bool live) const {
    if (value != value_) change_(value, live);
}

void ParamRow::pickColour(const std::string& hex) const {
    if (hex == value_) return;
    const std::string step = "Change " + label().toStdString();
    // The drag has to be open before the colour is written, and the same step name is used to end
    // it.
    editor_.beginDrag(step);
    change_(hex, true);
    editor_.endDragSoon(step);
}

QCoro::Task<> ParamRow::chooseMedia() {
    // The row can be deleted while the panel is open or the file is being kept. The pointer then
    // turns null, and it is checked after each wait before a member is touched.
    QPointer<ParamRow> self(this);
    UiPort::OpenRequest request{.title = label(), .extensions = FileTypes::picturesAndMovies()};
    // Held by name: GCC 12 destroys temporaries of an awaited expression twice.
    auto asking = editor_.ui().openPanel(std::move(request));
    const std::vector<Path> chosen = co_await asking;
    std::optional<std::string> kept;
    // With nothing chosen, kept stays empty and the value is left as it was; of several files only
    // the first is taken.
    if (self && !chosen.empty()) {
        auto keeping = self->editor_.keepMedia(chosen.front(), "pictures");
        kept = co_await keeping;
    }
    // The value handed on is the one keepMedia() returned, not the path that was chosen.
    if (self && kept) self->hand(*kept, false);
}

ParamRow* insertParamRow(QFormLayout& form, int position, ParamRow* row) {
    // The label is read once, when the row is inserted; the row itself is returned so that the
    // caller can set its value later.
    form.insertRow(position, secondaryText(row->label()), row);
    return row;
}

}  // namespace tarvi
