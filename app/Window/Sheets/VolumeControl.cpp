/*
 * Shows and edits the shared preview volume without keeping a copy of it. The button and the
 * slider read level and mute from PreviewVolume when they need them, and write straight back to
 * it. Its signals then run follow(), which refreshes the tooltip, the dimming and both drawings,
 * so a change from another window takes the same path as one made here.
 */
#include "app/Window/Sheets/VolumeControl.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>

#include "app/Editor/PreviewVolume.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Controls/ThinSlider.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr QSize kMuteSize{18, 20};
constexpr double kVolumeSymbolSide = 13;  // a symbol of the 11-point system font
constexpr int kSliderWidth = 56;
constexpr double kMutedOpacity = 0.5;

// The speaker for the level, at the leading edge of its frame; the whole frame takes clicks.
class MuteButton : public QAbstractButton {
public:
    explicit MuteButton(PreviewVolume& volume) : volume_(volume) {
        setFixedSize(kMuteSize);
        // Tab reaches it; a click leaves the keys where they were.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF box(0, 0, kVolumeSymbolSide, height());
        // The view need not end in a null character, so its length is passed along below.
        const std::string_view symbol = volume_.symbol();
        SymbolIcons::paint(painter, box, kVolumeSymbolSide,
                           QString::fromLatin1(symbol.data(), static_cast<qsizetype>(symbol.size())),
                           volume_.muted() ? Theme::tertiary() : Theme::secondary());
    }

private:
    PreviewVolume& volume_;
};

}  // namespace

VolumeControl::VolumeControl(PreviewVolume& volume, QWidget* parent)
    : QWidget(parent),
      volume_(volume),
      mute_(new MuteButton(volume)),
      slider_(new ThinSlider({[&volume] { return volume.level(); },
                              [&volume](const double& level) {
                                  // The level is written before the mute is lifted, so unmuting
                                  // happens at the new level.
                                  volume.setLevel(level);
                                  volume.setMuted(false);
                              }},
                             {0, 1})) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(mute_);
    slider_->setFixedWidth(kSliderWidth);
    slider_->setToolTip(QStringLiteral("How loud the viewers play, in every window. Export is not affected"));
    // follow() casts this effect back without a check, so it must be in place before the first
    // call below. The slider owns it.
    slider_->setGraphicsEffect(new QGraphicsOpacityEffect(slider_));
    row->addWidget(slider_);
    connect(mute_, &QAbstractButton::clicked, this, [this] { volume_.setMuted(!volume_.muted()); });
    connect(&volume_, &PreviewVolume::levelChanged, this, &VolumeControl::follow);
    connect(&volume_, &PreviewVolume::mutedChanged, this, &VolumeControl::follow);
    follow();
}

void VolumeControl::follow() {
    const bool muted = volume_.muted();
    mute_->setToolTip(muted ? QStringLiteral("Unmute the viewers") : QStringLiteral("Mute the viewers"));
    static_cast<QGraphicsOpacityEffect*>(slider_->graphicsEffect())->setOpacity(muted ? kMutedOpacity : 1.0);
    // MuteButton has no connection to the volume of its own, so it has to be told to draw the new
    // speaker.
    mute_->update();
    slider_->update();
}

}  // namespace tarvi
