#include "app/Window/Timeline/TimelineDrop.h"

#include <algorithm>

#include <QCoro/QCoroFuture>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include "app/Editor/DraggedFootage.h"
#include "app/Editor/Editor.h"
#include "app/Editor/UiPort.h"
#include "app/Editor/Workers.h"
#include "app/Window/Library/DraggedSound.h"
#include "app/Window/Timeline/TimelineGeometry.h"
#include "core/Format/RawValue.h"
#include "core/Playbooks/Library.h"
#include "core/Playbooks/Playbooks.h"

namespace tarvi {

namespace {

const QString plainText = QStringLiteral("text/plain");

}  // namespace

TimelineDrop::TimelineDrop(Editor& editor, Defaults& settings, RowAt rowAt, QObject* parent)
    : QObject(parent), editor_(editor), settings_(settings), rowAt_(std::move(rowAt)) {}

bool TimelineDrop::carries(const QMimeData& data) { return data.hasFormat(plainText); }

bool TimelineDrop::overPicture(double y) const {
    const std::optional<TimelineRow> row = rowAt_(y);
    return !row || *row == TimelineRow::picture;
}

void TimelineDrop::setMarkers(std::optional<std::size_t> at, std::optional<double> moment) {
    if (at == at_ && moment == moment_) return;
    at_ = at;
    moment_ = moment;
    emit markersChanged();
}

bool TimelineDrop::updated(QPointF point, double scale) {
    const Video* video = editor_.video();
    const std::optional<double> time = TimelineGeometry::time(point.x(), scale);
    if (!video || !time) {
        setMarkers(std::nullopt, std::nullopt);
        return false;
    }
    if (overPicture(point.y()))
        setMarkers(video->placeAtTime(*time), std::nullopt);
    else
        setMarkers(std::nullopt, *time);
    return true;
}

void TimelineDrop::exited() { setMarkers(std::nullopt, std::nullopt); }

bool TimelineDrop::perform(QPointF point, double scale, const QMimeData& data) {
    setMarkers(std::nullopt, std::nullopt);
    const Video* video = editor_.video();
    const std::optional<double> time = TimelineGeometry::time(point.x(), scale);
    if (!video || !time || !carries(data)) return false;
    const std::size_t at = video->placeAtTime(*time);
    const bool onPicture = overPicture(point.y());
    // The drop is reported before the editor acts on it.
    QTimer::singleShot(0, this, [this, text = data.text(), at, time = *time, onPicture] {
        dispatch(text, at, time, onPicture);
    });
    return true;
}

void TimelineDrop::dispatch(const QString& text, std::size_t at, double time, bool onPicture) {
    if (std::optional<Book> book = playbookIn(text)) {
        dropPlaybook(std::move(*book), at, time, onPicture);
    } else if (dropLayout(text, time)) {
        emit dispatched();
    } else if (text.startsWith(QStringLiteral("sound:")) || text.startsWith(QStringLiteral("music:"))) {
        if (std::optional<DraggedSound> sound = DraggedSound::read(text))
            dropSound(std::move(*sound), time);
        else
            emit dispatched();
    } else {
        dropFootage(text, at, onPicture);
        emit dispatched();
    }
}

std::optional<Book> TimelineDrop::playbookIn(const QString& text) {
    const QString prefix = QStringLiteral("playbook:");
    if (!text.startsWith(prefix)) return std::nullopt;
    return Playbooks::find(text.mid(prefix.size()).toStdString());
}

QCoro::Task<> TimelineDrop::dropPlaybook(Book book, std::size_t at, double time, bool onPicture) {
    QPointer<TimelineDrop> self(this);
    // The playbook is copied into the package on a worker; the drop is dispatched once it is added.
    auto adding = book.playbook.kind == "generator" && onPicture
                      ? editor_.addGenerator(book, static_cast<std::ptrdiff_t>(at))
                      : editor_.addOverlay(book, time);
    co_await adding;
    if (self) emit self->dispatched();
}

bool TimelineDrop::dropLayout(const QString& text, double time) {
    const QString prefix = QStringLiteral("layout:");
    if (!text.startsWith(prefix)) return false;
    const std::optional<Shot::Layout> layout = fromRawValue<Shot::Layout>(text.mid(prefix.size()).toStdString());
    if (!layout) return false;
    // The framing starts at the source time under the drop.
    editor_.playback().seek(time);
    editor_.cutTo(*layout);
    return true;
}

void TimelineDrop::dropFootage(const QString& text, std::size_t at, bool onPicture) {
    const std::optional<DraggedFootage> footage = DraggedFootage::read(text.toStdString());
    if (!footage) return;
    std::vector<Cut> cuts = footage->cuts(editor_);
    if (cuts.empty()) return;
    if (onPicture) {
        editor_.drop(std::move(cuts), static_cast<std::ptrdiff_t>(at));
    } else {
        editor_.setToast(QString::fromUtf8("Footage goes on the Video row; a picture or a video over it comes from "
                                           "+ ▸ Add Picture or Video Over…"));
        editor_.ui().beep();
    }
}

QCoro::Task<> TimelineDrop::dropSound(DraggedSound sound, double time) {
    QPointer<TimelineDrop> self(this);
    // A text from another program may name any file: only what the library lists is copied into
    // the package. The library is listed off the main thread.
    QFuture<bool> listing = Workers::run([&settings = settings_, sound] {
        const Path library = sound.music ? Library::music(settings) : Library::sounds(settings);
        const std::vector<Library::AudioFile> files = Library::audioFiles(library);
        return std::ranges::find(files, Library::AudioFile{sound.folder, sound.file}) != files.end();
    });
    const bool listed = co_await listing;
    if (self && listed) {
        // The copy into the package runs on a worker too; the drop is dispatched once it is added.
        auto adding = self->editor_.addSound(sound.file, sound.folder, sound.music, time);
        co_await adding;
    }
    if (self) emit self->dispatched();
}

}  // namespace tarvi
