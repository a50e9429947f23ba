/*
 * Shows the parameters and length of one generated cut and turns changes to them into project
 * edits. Each projectChanged runs refresh, which finds the cut again by id, looks up its book, and
 * either makes a new section or refills the rows in place. The section gets its rows from
 * content(), and showRows writes the values into them. Edits go back to the editor through
 * changeParam.
 */
#include "app/Window/Inspector/GeneratorInspector.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Window/Controls/InspectorSection.h"
#include "app/Window/Inspector/FormControls.h"
#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Inspector/LengthText.h"
#include "app/Window/Inspector/PlaybookParams.h"
#include "core/Playbooks/Playbooks.h"

namespace tarvi {

GeneratorInspector::GeneratorInspector(Editor& editor, const Uuid& cut, QWidget* parent)
    : QWidget(parent), editor_(editor), cut_(cut), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(0, 0, 0, 0);
    connect(&editor_, &Editor::projectChanged, this, &GeneratorInspector::refresh);
    refresh();
}

QString GeneratorInspector::title(const std::optional<Book>& book) {
    return book ? QString::fromStdString(book->playbook.name) : QStringLiteral("Generator");
}

// Finds the cut anew at each call, since the pointer leads into the video's own list and an edit
// may move it. Null when no video is open, the cut is gone, or it has no generator.
const Cut* GeneratorInspector::cut() const {
    const Video* video = editor_.video();
    if (!video) return nullptr;
    const auto index = video->indexOf(cut_);
    return index && video->cuts[*index].generator ? &video->cuts[*index] : nullptr;
}

std::unique_ptr<QWidget> GeneratorInspector::content() {
    auto content = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(content.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A section opened anew gets new rows, so the object over the former form is replaced here.
    params_ = std::make_unique<PlaybookParams>(
        editor_, *column, [this](const std::string& key, const std::string& step, const std::string& value, bool live) {
            changeParam(key, step, value, live);
        });
    QFormLayout* form = &params_->form();
    length_ = formValue(QString());
    form->addRow(secondaryText(QStringLiteral("Length")), length_);
    edit_ = smallButton(QStringLiteral("Edit Generator…"), [this] {
        if (editor_.present && book_) editor_.present(EditorSheets::Playbook{book_});
    });
    column->addLayout(buttonRow({edit_, smallButton(QStringLiteral("Remove"), [this] {
                                     // removeCut is told no id, so this cut is picked first.
                                     editor_.setPicked(Pick::cut(cut_));
                                     editor_.removeCut();
                                 })}));
    // Fills the new rows at once; otherwise the length would stay blank until the next project
    // change.
    showRows();
    return content;
}

void GeneratorInspector::refresh() {
    const Cut* shown = cut();
    // With the cut gone, the last content stays as it was.
    if (!shown) return;
    book_ = Playbooks::book(shown->generator->playbook, shown->generator->version, editor_.package());
    // The title names the playbook: another playbook, or none, makes the section anew.
    if (!section_ || title_ != title(book_)) {
        if (section_) {
            column_->removeWidget(section_);
            section_->hide();
            // Deleted later, not at once, because the project change may come from a control
            // inside this very section, whose code is then still running.
            section_->deleteLater();
        }
        title_ = title(book_);
        section_ = new InspectorSection(title_, false, [this] { return content(); });
        column_->addWidget(section_);
    } else {
        showRows();
    }
}

void GeneratorInspector::showRows() {
    const Cut* shown = cut();
    // The rows exist only while the section is open.
    if (!shown || !length_) return;
    params_->show(book_, shown->generator->values);
    length_->setText(lengthText(shown->end - shown->start));
    // Without a book there is nothing for the button to open.
    edit_->setVisible(book_.has_value());
}

void GeneratorInspector::changeParam(const std::string& key, const std::string& step, const std::string& value, bool live) {
    const auto set = [&key, &value](Generator& generator) {
        // A generator may have no values yet; the first change creates the map.
        if (!generator.values) generator.values.emplace();
        (*generator.values)[key] = value;
    };
    // A live value goes through the editor's drag calls, and beginDrag comes before each one
    // because no record of a running drag is kept here. Any other value is a single change under
    // the step's name.
    if (live) {
        editor_.beginDrag(step);
        editor_.dragGenerator(cut_, set);
    } else {
        editor_.changeGenerator(cut_, step, set);
    }
}

// Defined here because unique_ptr needs the complete PlaybookParams to delete it, and the header
// only declares that class.
GeneratorInspector::~GeneratorInspector() = default;

}  // namespace tarvi
