/*
 * Edits one shot of the open video's look through pickers and sliders. A control's callback goes
 * through change or pick, which hand the edit to the editor under a step name; the editor's
 * projectChanged signal leads to refresh, which writes the shot's fields back into the controls.
 * The shot is looked up by id each time and no pointer to it is kept, as it may move or go with a
 * project change.
 */
#include "app/Window/Inspector/ShotInspector.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Editor/LookItems.h"
#include "app/Editor/UiPort.h"
#include "app/Window/Controls/InspectorSection.h"
#include "app/Window/Inspector/FormControls.h"
#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Inspector/SliderRow.h"
#include "core/Playbooks/Playbooks.h"

namespace tarvi {
namespace {

const ClosedRange kZoomRange{1, 3};
const ClosedRange kFocusRange{0, 1};
const ClosedRange kSplitRange{0.25, 0.75};
// Shown when the shot sets no focus; refresh only displays it and stores nothing.
constexpr double kUnsetFocus = 0.5;

// An absent value gives the empty tag, which the "None", "Cut" and "Smooth" entries carry;
// stored() goes the other way.
QString tag(const std::optional<std::string>& value) { return QString::fromStdString(value.value_or("")); }
// The empty tag stands for the field's absence.
std::optional<std::string> stored(const QString& tag) {
    return tag.isEmpty() ? std::nullopt : std::optional(tag.toStdString());
}

// The first three tags have to equal the raw values of the layouts, since pick and refresh match
// them by that text. A library book of the layout kind is tagged with its id instead.
std::vector<ChoiceEntry> layoutEntries() {
    std::vector<ChoiceEntry> entries{{"Split", "split"}, {"Content", "content"}, {"Face", "face"}};
    for (const Book& book : Playbooks::library())
        if (book.playbook.kind == "layout")
            entries.push_back({QString::fromStdString(book.playbook.name), QString::fromStdString(book.id())});
    return entries;
}

std::vector<ChoiceEntry> withNone(const QString& none, const std::vector<QString>& tags) {
    std::vector<ChoiceEntry> entries{{none, QString()}};
    for (ChoiceEntry& entry : capitalisedEntries(tags)) entries.push_back(std::move(entry));
    return entries;
}

}  // namespace

ShotInspector::ShotInspector(Editor& editor, const Uuid& shot, QWidget* parent)
    : QWidget(parent), editor_(editor), shot_(shot) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The section gets a function that makes the rows, so form_ and the control pointers stay null
    // until it is called.
    column->addWidget(new InspectorSection(QStringLiteral("Layout"), false, [this] { return rows(); }));
    connect(&editor_, &Editor::projectChanged, this, &ShotInspector::refresh);
}

// Null when no video is open, the video has no look or the shot has gone, so callers have to
// check.
const Shot* ShotInspector::shot() const {
    const Video* video = editor_.video();
    return video && video->look ? LookItems::first(video->look->shots, shot_) : nullptr;
}

std::unique_ptr<QWidget> ShotInspector::rows() {
    auto rows = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(rows.get());
    column->setContentsMargins(0, 0, 0, 0);
    auto* fields = new QWidget;
    form_ = inspectorForm(*fields);
    layout_ = choiceRow(*form_, "Layout", layoutEntries(), [this](const QString& tag) { pick(tag); });
    zoom_ = slider(*form_, "Zoom", 1, kZoomRange, [this](double value) {
        change("Zoom", [value](Shot& shot) { shot.zoom = value; });
    });
    focus_ = slider(*form_, "Focus", kUnsetFocus, kFocusRange, [this](double value) {
        change("Focus", [value](Shot& shot) { shot.focus = value; });
    });
    move_ = choiceRow(*form_, "Move", withNone("None", {"push", "pull", "drift", "pan-left", "pan-right", "shake"}),
                      [this](const QString& tag) { change("Move", [tag](Shot& shot) { shot.move = stored(tag); }); });
    pace_ = choiceRow(*form_, "Pace", {{"Smooth", ""}, {"Even", "linear"}, {"Fast, then Settle", "snap"}},
                      [this](const QString& tag) { change("Pace", [tag](Shot& shot) { shot.ease = stored(tag); }); });
    comesIn_ = choiceRow(*form_, "Comes In", withNone("Cut", {"flash", "blur", "dip", "glitch", "whip"}),
                         [this](const QString& tag) {
                             change("Transition", [tag](Shot& shot) { shot.transition = stored(tag); });
                         });
    split_ = slider(*form_, "Split", 0.5, kSplitRange, [this](double value) {
        change("Split", [value](Shot& shot) { shot.split = value; });
    });
    column->addWidget(fields);

    QPushButton* framing = smallButton("Edit Framing", [this] {
        // Looked up at the click rather than when the button is made, so nothing happens once the
        // shot has gone.
        if (const Shot* shown = shot()) editor_.frame(shown->source, shown->at);
    });
    framing->setToolTip(
        QStringLiteral("Shows where the content and the face are on this shot's source, in the source viewer, to drag"));
    column->addLayout(buttonRow({framing, smallButton("Remove Shot", [this] { editor_.removeShot(shot_); })}));
    // The controls start with placeholder values; this puts in the shot's own before the section
    // gets the rows.
    refresh();
    return rows;
}

void ShotInspector::refresh() {
    const Shot* shown = shot();
    // form_ is null before the rows are made and again once they are destroyed, while project
    // changes can still arrive.
    if (!shown || !form_) return;
    // The playbook goes first because pick stores the split layout along with it: by the layout
    // alone such a shot would show as "Split".
    showChoice(*layout_, shown->playbook ? tag(shown->playbook) : QString::fromUtf8(rawValue(shown->layout)));
    zoom_->setValue(shown->zoom);
    focus_->setValue(shown->focus.value_or(kUnsetFocus));
    showChoice(*move_, tag(shown->move));
    showChoice(*pace_, tag(shown->ease));
    showChoice(*comesIn_, tag(shown->transition));
    split_->setValue(shown->split.value_or(framingSplit(*shown)));
    // A shot with a playbook has the split layout too, so the layout alone does not tell whether
    // the split slider applies.
    form_->setRowVisible(split_, shown->layout == Shot::Layout::split && !shown->playbook);
}

double ShotInspector::framingSplit(const Shot& shot) const {
    const Source* source = editor_.project().source(shot.source);
    // Falls back in two steps: the source's framing if it has one, else the split of a default
    // Framing. With a source split of 0.4, a shot that sets none shows 0.4.
    return source && source->framing ? source->framing->split : Framing().split;
}

void ShotInspector::change(const std::string& name, const std::function<void(Shot&)>& body) {
    editor_.changeShot(shot_, name, body);
}

void ShotInspector::pick(const QString& tag) {
    // The built-in layouts are matched before the library, so a tag such as "face" is settled here
    // and never looked up as a playbook.
    for (const Shot::Layout layout : {Shot::Layout::split, Shot::Layout::content, Shot::Layout::face})
        if (tag == QString::fromUtf8(rawValue(layout))) {
            // The playbook and its version are cleared with the change of layout; left in place,
            // the playbook would still be what refresh shows.
            change("Layout", [layout](Shot& shot) {
                shot.layout = layout;
                shot.playbook.reset();
                shot.version.reset();
            });
            return;
        }
    const std::optional<Book> book = Playbooks::find(tag.toStdString());
    // A tag that names no book leaves the shot as it is.
    if (!book) return;
    // Copied on a worker, not awaited: the shot takes the playbook all the same, as the library
    // still holds it; a copy that fails is told.
    editor_.keepPlaybook(*book);
    // This body holds the book by reference, unlike the others, which copy their values, so it has
    // to run before pick returns.
    change("Layout", [&book](Shot& shot) {
        shot.layout = Shot::Layout::split;
        shot.playbook = book->id();
        shot.version = book->version();
    });
}

}  // namespace tarvi
