#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

namespace tarvi {

class Playback;
class PlayButton;

// The strip of a viewer over its transport: the viewer's own strip above a row with the
// play/pause button at the left, the time the viewer shows in frames in the middle and the
// length of the player's span at the right. It drives the player only through playPause(); a
// position report repaints the time text alone. Disabling the bar disables its strip too.
class TransportBar : public QWidget {
    Q_OBJECT
public:
    // The time written in the middle, read from the player at each report.
    using Shows = std::function<double(const Playback&)>;

    // `bar` becomes the bar's child, drawn above the controls at its own height.
    TransportBar(Playback& playback, Shows shows, QWidget* bar, QWidget* parent = nullptr);

    // The texts as drawn now: the middle time and the length.
    QString timeText() const;
    QString lengthText() const;
    QAbstractButton& playButton() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect controls() const;
    QRect timeRect() const;
    void showSpan();
    void place();

    Playback& playback_;
    Shows shows_;
    QWidget* bar_;
    PlayButton* play_;
    QLabel* length_;
};

}  // namespace tarvi
