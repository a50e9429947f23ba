#pragma once

#include <optional>

#include <QWidget>

#include "core/Editing/Monitoring.h"

namespace tarvi {

class Editor;
class ThinSlider;
struct Mix;

// A lane's name in texts: "Video", "Playbooks", "Sounds", "Music".
QString laneName(Monitoring::Lane lane);
// The open video's look mix; null without an open video, a look or a mix.
const Mix* openMix(const Editor& editor);

// A lane's level slider in the track headers: 40 points wide over 0…1, showing the open video's
// level of the lane (1 when unset). Dragging changes only what it shows; letting go sets the level
// as one step "Change Levels". Its tooltip tells the lane and the level shown, in whole percent.
// Main thread only.
class LaneLevel : public QWidget {
    Q_OBJECT
public:
    static constexpr int sliderWidth = 40;

    LaneLevel(Editor& editor, Monitoring::Lane lane, QWidget* parent = nullptr);

    // The lane's level in the open video's mix.
    double level() const;
    // What the slider shows: the dragged value, else the level.
    double value() const { return shown_.value_or(level()); }
    // "Sounds level: 80%".
    static QString help(Monitoring::Lane lane, double value);

private:
    void edited(bool editing);
    void refresh();

    Editor& editor_;
    Monitoring::Lane lane_;
    ThinSlider* slider_ = nullptr;
    std::optional<double> shown_;
};

}  // namespace tarvi
