#pragma once

#include <QWidget>

class QAbstractButton;

namespace tarvi {

class PreviewVolume;
class ThinSlider;

// The toolbar's preview volume: a mute button showing the speaker for the level, and a thin
// slider for the level, over the one PreviewVolume every window shares, so a change in one
// window shows in all. Moving the slider unmutes; muting keeps the level. Export never hears it.
// Main thread only.
class VolumeControl : public QWidget {
    Q_OBJECT
public:
    explicit VolumeControl(PreviewVolume& volume, QWidget* parent = nullptr);

    QAbstractButton& muteButton() const { return *mute_; }
    ThinSlider& slider() const { return *slider_; }

private:
    void follow();

    PreviewVolume& volume_;
    QAbstractButton* mute_;
    ThinSlider* slider_;
};

}  // namespace tarvi
