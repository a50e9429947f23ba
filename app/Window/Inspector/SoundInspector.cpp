/*
 * Edits one sound cue through sliders, a mute box and a remove button. The constructor gives the
 * section a callback that builds these controls and ties project changes to refresh. Edits go to
 * the editor under the cue's id; on a project change refresh looks the cue up again and writes its
 * values into the controls, which hold no state of their own beyond a gesture under way.
 */
#include "app/Window/Inspector/SoundInspector.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Editor/LookItems.h"
#include "app/Window/Controls/InspectorSection.h"
#include "app/Window/Inspector/FormControls.h"
#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Inspector/SliderRow.h"

namespace tarvi {
namespace {

constexpr double kSongStartOffered = 60;

// The range grows with the cue's own start, so that a stored value is not cut off: no start or 20
// gives 0 to 60, 90 gives 0 to 90.
ClosedRange skipRange(const std::optional<double>& skip) { return {0, std::max(skip.value_or(0), kSongStartOffered)}; }

}  // namespace

SoundInspector::SoundInspector(Editor& editor, const Uuid& cue, bool music, QWidget* parent)
    : QWidget(parent), editor_(editor), cue_(cue), music_(music) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new InspectorSection(QStringLiteral("Level"), false, [this] { return content(); }));
    connect(&editor_, &Editor::projectChanged, this, &SoundInspector::refresh);
}

// Looked up anew on each call, so no pointer into the project is kept across a change. Null
// without an open video or without a look on it.
const SoundCue* SoundInspector::cue() const {
    const Video* video = editor_.video();
    if (!video || !video->look) return nullptr;
    return LookItems::first(music_ ? video->look->music : video->look->sounds, cue_);
}

std::unique_ptr<QWidget> SoundInspector::content() {
    auto content = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(content.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    from_ = secondaryText(QString());
    from_->setContentsMargins(12, 4, 12, 0);
    column->addWidget(from_);
    auto* fields = new QWidget;
    QFormLayout* form = inspectorForm(*fields);
    // A range of 0 to 1 makes the row step by 1 / 200 = 0.005 and show two decimals.
    level_ = slider(*form, "Level", unsetLevel(music_), {0, 1}, [this](double value) {
        editor_.changeSound(cue_, "Level", [value](SoundCue& cue) { cue.volume = value; });
    });
    muted_ = toggleRow(*form, "Muted", false, [this](bool) { editor_.toggleMuteSounds({cue_}); });
    muted_->setToolTip(QStringLiteral("Left out while playing, and from the export unless it includes muted sounds"));
    // For a sound effect skip_ stays null, and refresh passes over it.
    if (music_)
        skip_ = slider(*form, "Starts In the Song", 0, skipRange(std::nullopt), [this](double value) {
            editor_.changeSound(cue_, "Song Start", [value](SoundCue& cue) { cue.skip = value; });
        });
    column->addWidget(fields);
    column->addLayout(buttonRow({smallButton(QStringLiteral("Remove"), [this] { editor_.removeSound(cue_); })}));
    refresh();
    return content;
}

void SoundInspector::refresh() {
    const SoundCue* shown = cue();
    // level_ answers for all the controls, since content makes them together: it is null before
    // they are built and again once they are destroyed.
    if (!shown || !level_) return;
    from_->setText(QString::fromStdString(shown->from.value_or("")));
    from_->setVisible(shown->from && !shown->from->empty());
    level_->setValue(shown->volume.value_or(unsetLevel(music_)));
    muted_->setChecked(shown->muted == true);
    if (skip_) skip_->setValue(shown->skip.value_or(0), skipRange(shown->skip));
}

}  // namespace tarvi
