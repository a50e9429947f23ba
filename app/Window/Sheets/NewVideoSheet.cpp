/*
 * Offers one radio button for each entry of a fixed table of aspects and makes a video from the
 * checked one. Button i belongs to table entry i, which both reading the aspect and preselecting
 * the last one rely on. The first showing selects the editor's last aspect; Create hands the
 * choice to the editor and then dismisses the sheet.
 */
#include "app/Window/Sheets/NewVideoSheet.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Window/Controls/Headline.h"

namespace tarvi {

namespace {

constexpr int kNewVideoWidth = 300;
constexpr int kNewVideoSpacing = 16;

// A new entry in the table also needs a larger choices_ in the class, since the loops run to the
// table's size and index both.
struct Choice {
    Video::Aspect aspect;
    const char* label;
};
// In the order of the aspects.
constexpr std::array<Choice, 4> kChoices{{
    {Video::Aspect::vertical, "Vertical 9:16"},
    {Video::Aspect::horizontal, "Horizontal 16:9"},
    {Video::Aspect::square, "Square 1:1"},
    {Video::Aspect::portrait, "Portrait 4:5"},
}};

}  // namespace

NewVideoSheet::NewVideoSheet(Editor& editor, QWidget* parent)
    : Sheet(kNewVideoWidth, kNewVideoSpacing, parent), editor_(editor) {
    setWindowTitle(QStringLiteral("New Video"));
    stack().addWidget(headline(QStringLiteral("New Video")));

    // A button group is exclusive by default, so checking one button unchecks the others.
    auto* group = new QButtonGroup(this);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    for (std::size_t i = 0; i < kChoices.size(); ++i) {
        choices_[i] = new QRadioButton(QString::fromLatin1(kChoices[i].label));
        group->addButton(choices_[i]);
        column->addWidget(choices_[i]);
    }
    choices_.front()->setChecked(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Aspect"), column);
    stack().addLayout(form);

    auto* create = new QPushButton(QStringLiteral("Create"));
    connect(create, &QPushButton::clicked, this, &NewVideoSheet::create);
    stack().addLayout(buttons(create));
}

Video::Aspect NewVideoSheet::aspect() const {
    for (std::size_t i = 0; i < kChoices.size(); ++i)
        if (choices_[i]->isChecked()) return kChoices[i].aspect;
    // Reached only if no button is checked; the constructor checks the first one.
    return Video::Aspect::vertical;
}

void NewVideoSheet::showEvent(QShowEvent* event) {
    Sheet::showEvent(event);
    // A sheet can be shown more than once. Without this flag, a user who had picked Portrait would
    // find the last used aspect selected again.
    if (appeared_) return;
    appeared_ = true;
    // The sheet opens on the aspect used last, in whichever window it was used.
    const Video::Aspect last = editor_.lastAspect();
    for (std::size_t i = 0; i < kChoices.size(); ++i)
        if (kChoices[i].aspect == last) choices_[i]->setChecked(true);
}

void NewVideoSheet::create() {
    editor_.newVideo(aspect(), "Untitled Video");
    dismiss();
}

}  // namespace tarvi
