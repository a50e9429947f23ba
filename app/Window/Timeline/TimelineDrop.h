#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointF>
#include <QString>

#include "app/Editor/TimelineRow.h"
#include "core/Playbooks/Book.h"

class QMimeData;

namespace tarvi {

class Defaults;
class Editor;
struct DraggedSound;

// Drops of plain text on the track: while a drag moves over it, where it would land (an insertion
// point between cuts over the picture row or no row, a moment of the video over a look row); on
// the drop, the text handed to the editor by its prefix on the next turn of the event loop:
// "playbook:" a generated cut or an overlay, "layout:" a framing shot at the dropped time,
// "sound:" and "music:" a library file on the sounds or music lane, anything else footage, put
// into the video at the insertion point. Points are in track coordinates. Main thread only, but
// for the listing of a sound library, which runs on a worker with the settings (thread-safe, and
// living as long as the application) and the dropped text's copy.
class TimelineDrop : public QObject {
    Q_OBJECT
public:
    // The row whose band holds a track y, or none.
    using RowAt = std::function<std::optional<TimelineRow>(double y)>;

    // `settings` names the sound and music libraries a dropped file must come from.
    TimelineDrop(Editor& editor, Defaults& settings, RowAt rowAt, QObject* parent = nullptr);

    // Whether a drag carries what the track takes: plain text.
    static bool carries(const QMimeData& data);

    // A drag over the track at a point: shows where it would land. False where the scale turns
    // no x into a time, which shows nothing.
    bool updated(QPointF point, double scale);
    // The drag left: no marker shows.
    void exited();
    // The drop: whether it is taken. The markers go at once; the text is dispatched later.
    bool perform(QPointF point, double scale, const QMimeData& data);

    // The cut index a drop would insert at; the video time a drop on a look row would land at.
    const std::optional<std::size_t>& at() const { return at_; }
    const std::optional<double>& moment() const { return moment_; }

signals:
    void markersChanged();
    // A dropped text was handed on (or found to be nothing the editor takes).
    void dispatched();

private:
    bool overPicture(double y) const;
    void setMarkers(std::optional<std::size_t> at, std::optional<double> moment);
    void dispatch(const QString& text, std::size_t at, double time, bool onPicture);
    // The library's playbook a "playbook:<id>" text names, if any.
    static std::optional<Book> playbookIn(const QString& text);
    // Adds the playbook as a generated cut (a generator dropped on the picture row) or an overlay.
    QCoro::Task<> dropPlaybook(Book book, std::size_t at, double time, bool onPicture);
    bool dropLayout(const QString& text, double time);
    void dropFootage(const QString& text, std::size_t at, bool onPicture);
    // Adds a sound or music file, only when the library it names lists it in that folder.
    QCoro::Task<> dropSound(DraggedSound sound, double time);

    Editor& editor_;
    Defaults& settings_;
    RowAt rowAt_;
    std::optional<std::size_t> at_;
    std::optional<double> moment_;
};

}  // namespace tarvi
