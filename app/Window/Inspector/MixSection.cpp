/*
 * Shows the open video's mix as sliders and a checkbox inside a section and sends changes back
 * through Editor::setMix(). The controls are not the source of the values: projectChanged and
 * openVideoChanged lead to refresh(), which reads the mix anew. The section calls content() to
 * build the rows, and until then refresh() has nothing to fill.
 */
#include "app/Window/Inspector/MixSection.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Window/Controls/InspectorSection.h"
#include "app/Window/Inspector/FormControls.h"
#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Inspector/SliderRow.h"

namespace tarvi {
namespace {

using Lane = Monitoring::Lane;

struct LaneRow {
    Lane lane;
    const char* label;
};

// Positions here match those in levels_, which has room for four.
constexpr std::array kLanes{LaneRow{Lane::video, "Video"}, LaneRow{Lane::overlays, "Playbooks"},
                            LaneRow{Lane::sounds, "Sounds"}, LaneRow{Lane::music, "Music"}};

// With no open video, no look or no stored mix, the controls show a default Mix.
Mix mixOf(const Editor& editor) {
    const Video* video = editor.video();
    return video && video->look && video->look->mix ? *video->look->mix : Mix();
}

}  // namespace

MixSection::MixSection(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new InspectorSection(QStringLiteral("Levels"), false, [this] { return content(); }));
    connect(&editor_, &Editor::projectChanged, this, &MixSection::refresh);
    connect(&editor_, &Editor::openVideoChanged, this, &MixSection::refresh);
}

std::unique_ptr<QWidget> MixSection::content() {
    auto content = std::make_unique<QWidget>();
    form_ = inspectorForm(*content);
    for (std::size_t index = 0; index < kLanes.size(); ++index) {
        const Lane lane = kLanes[index].lane;
        levels_[index] = slider(*form_, kLanes[index].label, 1, {0, 1}, [this, lane](double value) {
            editor_.setMix([lane, value](Mix& mix) { mix.set(lane, value); });
        });
    }
    dips_ = toggleRow(*form_, "Music Dips Under Speech", false, [this](bool on) {
        // Switching off drops the amount instead of storing zero, so switching on again starts
        // from 0.35, not from the amount set earlier.
        editor_.setMix([on](Mix& mix) { mix.duck = on ? std::optional(dipsTo) : std::nullopt; });
    });
    duck_ = slider(*form_, "Dips To", dipsTo, {0, 1}, [this](double value) {
        editor_.setMix([value](Mix& mix) { mix.duck = value; });
    });
    refresh();
    return content;
}

void MixSection::refresh() {
    if (!form_) return;
    const Mix mix = mixOf(editor_);
    for (std::size_t index = 0; index < kLanes.size(); ++index) levels_[index]->setValue(mix.level(kLanes[index].lane));
    dips_->setChecked(mix.duck.has_value());
    // Without an amount the slider keeps its last value, and the next line hides its row.
    if (mix.duck) duck_->setValue(*mix.duck);
    form_->setRowVisible(duck_, mix.duck.has_value());
}

}  // namespace tarvi
