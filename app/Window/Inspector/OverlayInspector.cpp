/*
 * Edits one overlay, which is looked up by its id in the open video's look on each use, so no
 * pointer into the project is kept between changes. The section builds the controls through
 * content(), and refresh() fills them from the overlay, then and after each project or library
 * change. Edits go the other way: finished ones through change() as a named step, live parameter
 * edits through changeParam() into the editor's drag.
 */
#include "app/Window/Inspector/OverlayInspector.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Editor/LibraryNews.h"
#include "app/Editor/LookItems.h"
#include "app/Window/Controls/InspectorSection.h"
#include "app/Window/Inspector/FormControls.h"
#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Inspector/PlaybookParams.h"
#include "app/Window/Inspector/SliderRow.h"
#include "core/Playbooks/Playbooks.h"

namespace tarvi {
namespace {

constexpr double kShortest = 0.2;
constexpr double kLongestOffered = 10;

// The upper end grows to hold an overlay that is already longer than the usual limit: a length of
// 3 gives 0.2 to 10, a length of 14 gives 0.2 to 14.
ClosedRange lengthRange(double length) { return {kShortest, std::max(length, kLongestOffered)}; }

// True when on, absent when off: the mark is never stored as false.
std::optional<bool> mark(bool on) { return on ? std::optional(true) : std::nullopt; }

}  // namespace

OverlayInspector::OverlayInspector(Editor& editor, const Uuid& overlay, QWidget* parent)
    : QWidget(parent), editor_(editor), overlay_(overlay) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new InspectorSection(QStringLiteral("Parameters"), false, [this] { return content(); }));
    connect(&editor_, &Editor::projectChanged, this, &OverlayInspector::refresh);
    // A newer version saved to the library is offered at once.
    connect(&LibraryNews::shared(), &LibraryNews::changed, this, &OverlayInspector::refresh);
}

// Null when no video is open, when it has no look, or when the overlay is no longer in it.
const Overlay* OverlayInspector::overlay() const {
    const Video* video = editor_.video();
    return video && video->look ? LookItems::first(video->look->overlays, overlay_) : nullptr;
}

std::optional<std::int64_t> OverlayInspector::newerVersion(const Overlay& overlay) {
    const std::optional<Book> library = Playbooks::find(overlay.playbook);
    // Only a book with a folder counts as a library one. An overlay at version 3 with the library
    // at 5 is offered 5; at 5 or above it is offered nothing.
    if (!library || !library->folder || overlay.version >= library->version()) return std::nullopt;
    return library->version();
}

std::unique_ptr<QWidget> OverlayInspector::content() {
    auto content = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(content.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    params_ = std::make_unique<PlaybookParams>(
        editor_, *column, [this](const std::string& key, const std::string& step, const std::string& value, bool live) {
            changeParam(key, step, value, live);
        });
    // The rows below join the form that PlaybookParams made, so it has to be built before them.
    QFormLayout* form = &params_->form();

    // The value and range are provisional; refresh() sets the overlay's own before the content is
    // returned.
    length_ = slider(*form, "Length", kShortest, lengthRange(kShortest), [this](double value) {
        change("Length", [value](Overlay& overlay) { overlay.length = value; });
    });
    stretch_ = toggleRow(*form, "Stretch to Length", false, [this](bool on) {
        change("Stretch", [on](Overlay& overlay) { overlay.stretch = mark(on); });
    });
    mute_ = toggleRow(*form, "Silence the Video Under It", false, [this](bool on) {
        change("Mute", [on](Overlay& overlay) { overlay.mute = mark(on); });
    });

    update_ = smallButton(QString(), [this] { editor_.updateOverlay(overlay_); });
    edit_ = smallButton(QStringLiteral("Edit Playbook…"), [this] {
        // Opens the book that refresh() last looked up, which goes by the overlay's version and
        // not by the newest in the library.
        if (editor_.present && book_) editor_.present(EditorSheets::Playbook{book_});
    });
    column->addLayout(buttonRow({update_, edit_, smallButton(QStringLiteral("Remove"), [this] {
                                     editor_.removeOverlay(overlay_);
                                 })}));
    refresh();
    return content;
}

void OverlayInspector::refresh() {
    const Overlay* shown = overlay();
    // The rows exist only while the section is open.
    if (!shown || !length_) return;
    // May come back empty; the edit button is then hidden, while length, stretch and mute can
    // still be changed.
    book_ = Playbooks::book(shown->playbook, shown->version, editor_.package());
    params_->show(book_, shown->values);
    length_->setValue(shown->length, lengthRange(shown->length));
    // An absent mark reads as off, the counterpart of mark(), which stores off as absent.
    stretch_->setChecked(shown->stretch == true);
    mute_->setChecked(shown->mute == true);
    const auto newer = newerVersion(*shown);
    update_->setVisible(newer.has_value());
    if (newer) update_->setText(QStringLiteral("Update to Version %1").arg(*newer));
    edit_->setVisible(book_.has_value());
}

void OverlayInspector::change(const std::string& name, const std::function<void(Overlay&)>& body) {
    editor_.changeOverlay(overlay_, name, body);
}

void OverlayInspector::changeParam(const std::string& key, const std::string& step, const std::string& value, bool live) {
    const auto set = [&key, &value](Overlay& overlay) {
        // The map is optional, so the first parameter written to an overlay without one has to
        // create it.
        if (!overlay.values) overlay.values.emplace();
        (*overlay.values)[key] = value;
    };
    if (!live) {
        change(step, set);
        return;
    }
    // The drag is opened under the step's name before the look is written. It is not ended here.
    editor_.beginDrag(step);
    editor_.dragLook([&](Look& look) {
        // The overlay is looked up again in the look that dragLook() passes in, as that is the one
        // to be written; if it is not there, nothing changes.
        if (Overlay* target = LookItems::first(look.overlays, overlay_)) set(*target);
    });
}

// Defined here because the header only declares PlaybookParams, and the unique_ptr needs the
// complete type to delete it.
OverlayInspector::~OverlayInspector() = default;

}  // namespace tarvi
