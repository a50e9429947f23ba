#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include "app/Window/Controls/Binding.h"
#include "app/Window/Library/PlaybookPreview.h"
#include "core/Format/Video.h"
#include "platform/system/Uuid.h"

class QPainter;

namespace tarvi {

class Editor;
class PreviewQueue;

// One card of the playbook grid: a preview box with a picture of the item placed at the
// playhead, the item's name under it and small badges. Resting, the box shows one characteristic
// frame; the pointer skims through ten steps of the item. Frames are drawn on demand through the
// page's queue and kept per step until the drawing job restarts, which happens when the card comes
// on screen and when its key changes while it is shown.
//
// The card is no widget: the grid places it, paints it and hands it the pointer. Main thread only.
class PlaybookCard : public QObject {
    Q_OBJECT
public:
    static constexpr int kSteps = 10;
    static constexpr double kGap = 3;

    // What the drawing job is tied to: the stopped playhead's quarter second (−1 while playing) and
    // the open video.
    struct JobKey {
        std::int64_t quarter = 0;
        std::optional<Uuid> video;
        bool operator==(const JobKey&) const = default;
    };
    static JobKey keyOf(Editor& editor);

    using Picked = Binding<std::optional<PlaybookPreview::Item>>;

    PlaybookCard(Editor& editor, PreviewQueue& queue, PlaybookPreview::Item item, QString name, QString about,
                 std::optional<QString> key, Picked picked, std::function<void()> use, QObject* parent = nullptr);

    const PlaybookPreview::Item& item() const { return item_; }
    const QString& name() const { return name_; }
    const std::optional<QString>& key() const { return key_; }
    void setKeyHint(std::optional<QString> key);

    // The box's width in points; the height follows the open video's aspect.
    double width() const { return width_; }
    void setWidth(double width);
    // The card's whole size for a box width: the box, the gap and the name line.
    static QSizeF size(double width, Video::Aspect aspect);
    static double boxHeight(double width, Video::Aspect aspect);

    // Coming on screen starts the drawing job; leaving it ends it.
    bool shown() const { return shown_; }
    void setShown(bool shown);
    // The job restarts when the key differs while the card is shown.
    void setJobKey(const JobKey& key);

    // The step rested on while the pointer is away.
    int restingStep() const;
    int showing() const { return showing_; }
    std::optional<double> skim() const { return skim_; }
    bool hasFrame(int step) const { return frames_.contains(step); }
    // The step's picture; null when it is not drawn.
    QImage frame(int step) const;
    // The picture the box shows: the shown step's, else the resting one's; null when neither.
    QImage shownFrame() const;

    // The pointer at x across the box, or gone.
    void hover(double x);
    void leave();
    void click();
    void doubleClick();
    // Whether the card is the one picked on its page.
    bool isPicked() const;
    QString tooltip(QPointF inCard, Video::Aspect aspect) const;

    // Paints the card with its top left at the painter's origin, `size(width, aspect)` big.
    void paint(QPainter& painter, Video::Aspect aspect) const;

signals:
    // Something the card shows changed.
    void changed();

private:
    void restart();
    // Draws a step when it is not held; `step` is asked when the drawing's turn comes.
    void make(std::function<int()> step);
    void setShowing(int showing);
    QRectF personBadge(Video::Aspect aspect) const;

    Editor& editor_;
    PreviewQueue& queue_;
    PlaybookPreview::Item item_;
    QString name_;
    QString about_;
    std::optional<QString> key_;
    Picked picked_;
    std::function<void()> use_;

    std::map<int, QImage> frames_;
    int showing_ = 0;
    double width_ = 120;
    std::optional<double> skim_;
    bool shown_ = false;
    JobKey jobKey_;
    // Each restart or end of the job takes the next number; a drawing of an older one is dropped.
    std::uint64_t job_ = 0;
    // A drawing of the skimmed step waits; it draws whatever step is shown when it runs.
    bool skimWaiting_ = false;
};

}  // namespace tarvi
