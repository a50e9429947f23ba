#pragma once

#include <optional>
#include <vector>

#include <QPersistentModelIndex>
#include <QRectF>
#include <QStyledItemDelegate>

#include "core/Intake/Loudness.h"
#include "platform/system/Files.h"

namespace tarvi {

class Editor;
class Listener;
class SoundMeasures;

// One row of the sound page, painted: a play button, the file's name, its sub-folder and length,
// and a waveform of its loudness with the play line of the page's listener and the pointer's skim
// line. A click on the waveform listens from that point; a double click elsewhere adds the file at
// the playhead. Painting a row asks for its measure, so only rows in view are measured.
// Main thread only.
class LibrarySound : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr double kInset = 10;
    static constexpr double kWaveHeight = 18;
    static constexpr double kBarStep = 2;
    static constexpr double kBarWidth = 1.3;

    struct Parts {
        QRectF play;
        QRectF line;
        QRectF wave;
    };

    LibrarySound(Editor& editor, bool music, Listener& listener, SoundMeasures& measures, QObject* parent = nullptr);

    // "12.3 s" below a minute, "1:15" from one on, nothing for no length.
    static QString lengthText(double length);
    // The folder and the length text, each left out when empty, " · " between.
    static QString details(const QString& folder, double length);
    // The waveform's bars in a box, one every 2 points; none without a curve or a length.
    static std::vector<QRectF> bars(const QRectF& wave, double length, const Loudness* loudness);
    static Parts parts(const QRectF& row);

    // The pointer over the waveform of a row, or nowhere.
    void setSkim(const QModelIndex& index, std::optional<double> x);
    // Plays the row's file from a time, unless it is away in the cloud (then says so).
    void listen(const QModelIndex& index, double time);
    void addAtPlayhead(const QModelIndex& index);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    const Path& fileOf(const QModelIndex& index) const;
    double lengthOf(const QModelIndex& index) const;

    Editor& editor_;
    bool music_;
    Listener& listener_;
    SoundMeasures& measures_;
    QPersistentModelIndex skimmed_;
    std::optional<double> skim_;
    std::optional<QPointF> pressedAt_;
};

}  // namespace tarvi
