/*
 * Lays out the caption switch, the scope box, the style picker and the foldable fields, and ties
 * them to the editor. A control writes its change to the editor, and the editor's projectChanged
 * signal leads to refresh(), which reads the project and sets the controls from it. The scope is
 * held here and not in the project, so changing it calls refresh() directly. The fields come and
 * go with their section, which is why refresh() has to work without them.
 */
#include "app/Window/Inspector/StyleSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Window/Controls/InspectorSection.h"
#include "app/Window/Inspector/ColourWell.h"
#include "app/Window/Inspector/FormControls.h"
#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Inspector/SliderRow.h"
#include "app/Window/Inspector/StylePicker.h"
#include "app/Window/Inspector/StylePresets.h"
#include "app/Window/Theme.h"
#include "core/Playbooks/Library.h"

namespace tarvi {
namespace {

const ClosedRange kSizeRange{30, 200};
const ClosedRange kHeightRange{0, 1};
// Shown where a style leaves its size or height unset. Both the new sliders and refresh() use
// these values, so they agree.
constexpr double kUnsetSize = 84;
constexpr double kUnsetHeight = 0.3;

const std::vector<QString> kMotions{"pop", "fade", "rise", "words", "slide-left", "slide-right", "drop", "stamp", "zoom", "none"};
const std::vector<QString> kExits{"none", "fade", "pop", "sink", "slide-left", "slide-right"};

QString text(const std::optional<std::string>& value, const char* fallback) {
    return QString::fromStdString(value.value_or(fallback));
}

}  // namespace

StyleSection::StyleSection(Editor& editor, const Uuid& video, QWidget* parent)
    : QWidget(parent), editor_(editor), video_(video) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 8, 12, 0);
    captions_ = new QCheckBox(QStringLiteral("Captions"));
    captions_->setFont(Theme::small());
    // Listens to clicked, which setChecked() does not emit, so refresh() can set the box without
    // writing back to the editor.
    connect(captions_, &QCheckBox::clicked, this, [this](bool on) { editor_.setCaptionsOn(on); });
    scope_ = choiceBox({{"This Video", "video"}, {"Every Video", "every"}}, [this](const QString& tag) {
        whole_ = tag == "every";
        refresh();
    });
    scope_->setFont(Theme::small());
    scope_->setToolTip(
        QStringLiteral("Change the style for this video, or for every video of the project that has none of its own"));
    header->addWidget(captions_);
    header->addStretch(1);
    header->addWidget(scope_);
    column->addLayout(header);

    // Made before the Adjust section and the first refresh(), because refresh() calls setScope()
    // on it.
    picker_ = new StylePicker(editor_, video_, whole_, presets());
    column->addWidget(picker_);
    // The section is given a function rather than a widget, so the fields can be built anew after
    // they have gone.
    adjust_ = new InspectorSection(QStringLiteral("Adjust"), true, [this] { return fields(); });
    column->addWidget(adjust_);
    connect(&editor_, &Editor::projectChanged, this, &StyleSection::refresh);
    refresh();
}

std::vector<CaptionStyle> StyleSection::presets() const {
    return galleryPresets(Library::styles(), editor_.project().styles);
}

const Video* StyleSection::video() const {
    const auto& videos = editor_.project().videos;
    const auto found = std::ranges::find(videos, video_, &Video::id);
    return found == videos.end() ? nullptr : &*found;
}

// The style as the project resolves it for this video, whichever scope is chosen; the scope
// decides only where changes are written.
std::optional<CaptionStyle> StyleSection::displayed() const {
    const Video* shown = video();
    return shown ? std::optional(editor_.project().captionStyleFor(*shown)) : std::nullopt;
}

// The scope is read when the change is made, so fields built under one scope write to the one
// chosen since. The sliders, choices and capitals come through here, the two colours through
// settleStyle().
void StyleSection::setStyle(const std::function<void(CaptionStyle&)>& change) { editor_.setCaptionStyle(whole_, change); }

void StyleSection::settleStyle(const std::function<void(CaptionStyle&)>& change) {
    editor_.settleCaptionStyle(whole_, change);
}

// Builds the fields with placeholder values; the refresh() at the end puts in those of the style.
// The pointers kept here turn null by themselves when the section deletes the widgets.
std::unique_ptr<QWidget> StyleSection::fields() {
    auto fields = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(fields.get());
    column->setContentsMargins(0, 0, 0, 0);
    auto* formOwner = new QWidget;
    QFormLayout* form = inspectorForm(*formOwner);
    size_ = slider(*form, "Size", kUnsetSize, kSizeRange, [this](double value) {
        setStyle([value](CaptionStyle& style) { style.size = value; });
    });
    letters_ = new ColourWell("FFFFFF", QStringLiteral("Letters"), [this](const std::string& hex) {
        settleStyle([hex](CaptionStyle& style) { style.fill = hex; });
    });
    form->addRow(secondaryText(QStringLiteral("Letters")), letters_.data());
    outline_ = new ColourWell("000000", QStringLiteral("Outline"), [this](const std::string& hex) {
        settleStyle([hex](CaptionStyle& style) { style.outline = hex; });
    });
    form->addRow(secondaryText(QStringLiteral("Outline")), outline_.data());
    height_ = slider(*form, "Height", kUnsetHeight, kHeightRange, [this](double value) {
        setStyle([value](CaptionStyle& style) { style.y = value; });
    });
    comesIn_ = choiceRow(*form, "Comes In", capitalisedEntries(kMotions), [this](const QString& tag) {
        // The tag is copied into the change as a std::string, so the change does not depend on the
        // caller's text.
        setStyle([name = tag.toStdString()](CaptionStyle& style) { style.motion = name; });
    });
    goesOut_ = choiceRow(*form, "Goes Out", capitalisedEntries(kExits), [this](const QString& tag) {
        setStyle([name = tag.toStdString()](CaptionStyle& style) { style.exit = name; });
    });
    // Off is written as false, so the style no longer follows a base with capitals on.
    capitals_ = toggleRow(*form, "Capitals", false, [this](bool on) {
        setStyle([on](CaptionStyle& style) { style.upper = on; });
    });
    column->addWidget(formOwner);

    save_ = smallButton(QStringLiteral("Save as a New Style…"), [this] { showNaming(true); });
    // Starts with the name typed so far, which is held in name_ and so outlives the field when the
    // section is folded.
    naming_ = new QLineEdit(name_);
    naming_->setPlaceholderText(QStringLiteral("Name"));
    connect(naming_, &QLineEdit::textEdited, this, [this](const QString& typed) { name_ = typed; });
    // Saves the style as displayed, with what it inherits already worked in. An empty name or a
    // missing video saves nothing, but the field closes all the same.
    connect(naming_, &QLineEdit::returnPressed, this, [this] {
        // Passed as typed: a name of spaces is a name.
        if (const auto style = displayed(); style && !name_.isEmpty()) editor_.savePreset(*style, name_.toStdString());
        showNaming(false);
    });
    column->addLayout(buttonRow({save_, naming_}));
    showNaming(false);
    // Must follow the making of the fields: size_ is set by now, so refresh() no longer stops
    // before them.
    refresh();
    return fields;
}

// Swaps the button and the name field, so one of them shows at a time. Does nothing while the
// fields are not built.
void StyleSection::showNaming(bool naming) {
    if (!save_ || !naming_) return;
    save_->setVisible(!naming);
    naming_->setVisible(naming);
    if (naming) naming_->setFocus();
}

// When the video is gone, it returns at once and the controls keep their last values.
void StyleSection::refresh() {
    const Video* shown = video();
    if (!shown) return;
    // A video without a look counts as having captions on.
    captions_->setChecked(!shown->look || shown->look->captions.on);
    showChoice(*scope_, whole_ ? "every" : "video");
    picker_->setScope(whole_, presets());
    // Stands for the whole set of fields, which are built and deleted together.
    if (!size_) return;
    const CaptionStyle style = editor_.project().captionStyleFor(*shown);
    size_->setValue(style.size.value_or(kUnsetSize));
    letters_->setHex(style.fill.value_or("FFFFFF"));
    outline_->setHex(style.outline.value_or("000000"));
    height_->setValue(style.y.value_or(kUnsetHeight));
    showChoice(*comesIn_, text(style.motion, "pop"));
    showChoice(*goesOut_, text(style.exit, "none"));
    // The value is optional: unset shows as off, just like false.
    capitals_->setChecked(style.upper == true);
}

}  // namespace tarvi
