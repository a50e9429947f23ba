#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "core/Format/SoundCue.h"

class QCheckBox;
class QFormLayout;
class QLabel;

namespace tarvi {

class Editor;
class SliderRow;

// A picked sound effect or music cue of the open video's look: its level, its mute, for music the
// point of the song it starts at, and its removal. Made for one cue id, it shows project changes
// in place.
class SoundInspector : public QWidget {
    Q_OBJECT
public:
    // `music`: the cue is in the look's music lane.
    SoundInspector(Editor& editor, const Uuid& cue, bool music, QWidget* parent = nullptr);

    // The level a cue without its own shows.
    static double unsetLevel(bool music) { return music ? 0.35 : 0.7; }

private:
    const SoundCue* cue() const;
    std::unique_ptr<QWidget> content();
    void refresh();

    Editor& editor_;
    Uuid cue_;
    bool music_;
    QPointer<QLabel> from_;
    QPointer<SliderRow> level_;
    QPointer<QCheckBox> muted_;
    QPointer<SliderRow> skip_;
};

}  // namespace tarvi
