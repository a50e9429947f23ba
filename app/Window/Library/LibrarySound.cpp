/*
 * Paints a row of the sound page and answers the mouse on it. Drawing, clicks and tooltips all
 * take their boxes from parts(), so what is seen and what is hit agree. Painting asks for the
 * file's measure and draws with whatever is there, so a row can appear without its length and
 * bars. Clicks go through listen() to the listener, whose file and position paint() reads back for
 * the stop symbol and the play line.
 */
#include "app/Window/Library/LibrarySound.h"

#include <algorithm>
#include <cmath>

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "app/Editor/Editor.h"
#include "app/Editor/Timecode.h"
#include "app/Editor/UiPort.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Library/Listener.h"
#include "app/Window/Library/SoundMeasures.h"
#include "app/Window/Library/SoundRows.h"
#include "app/Window/Theme.h"
#include "core/Playbooks/Library.h"
#include "platform/text/NumberText.h"

namespace tarvi {

namespace {

constexpr double kPlaySide = 22;
constexpr double kGap = 8;
constexpr double kRowPadding = 3;
constexpr double kLineGap = 3;

// The cast is unchecked: the view's model must be the SoundRows itself, as a proxy model in
// between would be read as the wrong type.
const SoundRows& rowsOf(const QModelIndex& index) { return *static_cast<const SoundRows*>(index.model()); }

// The lane colour lifted towards white, as the waveform draws it.
QColor barColour(bool music) {
    const QColor lane = music ? Theme::music() : Theme::sound();
    // A part of 0 becomes 0.35 and a part of 1 stays 1, so dark channels are lifted the most.
    const auto mix = [](double part) { return 0.65 * part + 0.35; };
    return QColor::fromRgbF(static_cast<float>(mix(lane.redF())), static_cast<float>(mix(lane.greenF())),
                            static_cast<float>(mix(lane.blueF())));
}

}  // namespace

LibrarySound::LibrarySound(Editor& editor, bool music, Listener& listener, SoundMeasures& measures, QObject* parent)
    : QStyledItemDelegate(parent), editor_(editor), music_(music), listener_(listener), measures_(measures) {}

QString LibrarySound::lengthText(double length) {
    // lengthOf() and paint() use 0 for a file not measured, so that gives no text, just as NaN and
    // infinity do.
    if (!std::isfinite(length) || length <= 0) return {};
    if (length < 60) return QString::fromStdString(NumberText::formatted("%.1f s", length));
    return QString::fromStdString(Timecode::clock(length));
}

QString LibrarySound::details(const QString& folder, double length) {
    QStringList parts;
    if (!folder.isEmpty()) parts << folder;
    if (const QString time = lengthText(length); !time.isEmpty()) parts << time;
    return parts.join(QStringLiteral(" · "));
}

std::vector<QRectF> LibrarySound::bars(const QRectF& wave, double length, const Loudness* loudness) {
    std::vector<QRectF> made;
    // Written as a negated comparison so that a NaN width is turned away as well.
    if (!loudness || !std::isfinite(length) || length <= 0 || !(wave.width() > 0)) return made;
    const double height = wave.height();
    for (double x = 0; x < wave.width(); x += kBarStep) {
        const double from = x / wave.width() * length;
        const double to = (x + kBarStep) / wave.width() * length;
        // In a box 200 wide and 18 high for 10 seconds, the bar at x = 100 covers 5.0 to 5.1 s,
        // and an amplitude of 0.25 makes it 9 points high. From 0.5 up a bar fills the height, and
        // silence still leaves one point.
        const double bar = std::max(1.0, height * std::min(1.0, 2 * loudness->amplitude(from, to)));
        made.emplace_back(wave.left() + x, wave.center().y() - bar / 2, kBarWidth, bar);
    }
    return made;
}

LibrarySound::Parts LibrarySound::parts(const QRectF& row) {
    const QRectF inner = row.adjusted(kInset, kRowPadding, -kInset, -kRowPadding);
    const double lineHeight = QFontMetricsF(Theme::font()).height();
    // The text line, gap and waveform are centred as one block, or start at the top when the row
    // is too low for them. sizeHint() adds up the same heights, so change both together.
    const double column = lineHeight + kLineGap + kWaveHeight;
    const double top = inner.top() + std::max(0.0, (inner.height() - column) / 2);
    const QRectF play(inner.left(), inner.center().y() - kPlaySide / 2, kPlaySide, kPlaySide);
    const double left = play.right() + kGap;
    const double width = std::max(0.0, inner.right() - left);
    const QRectF line(left, top, width, lineHeight);
    return {play, line, QRectF(left, line.bottom() + kLineGap, width, kWaveHeight)};
}

const Path& LibrarySound::fileOf(const QModelIndex& index) const { return rowsOf(index).at(index).file; }

double LibrarySound::lengthOf(const QModelIndex& index) const {
    const SoundMeasures::Measure* measure = measures_.find(fileOf(index));
    return measure ? measure->length : 0;
}

// Just stores the place; the caller has to get the row repainted. x counts from the waveform's
// left edge, and an empty x hides the line. The persistent index follows its row when rows are
// inserted or removed around it.
void LibrarySound::setSkim(const QModelIndex& index, std::optional<double> x) {
    skimmed_ = index;
    skim_ = x;
}

void LibrarySound::listen(const QModelIndex& index, double time) {
    const Path& file = fileOf(index);
    // When this fails the listener is not touched, so a preview already playing goes on.
    if (Library::ask(file)) {
        listener_.play(file, time);
        return;
    }
    editor_.setToast(QStringLiteral("“%1” is still in iCloud. It is downloading now.")
                         .arg(QString::fromStdString(file.filename().string())));
    editor_.ui().beep();
}

void LibrarySound::addAtPlayhead(const QModelIndex& index) {
    const Library::AudioFile& row = rowsOf(index).at(index);
    editor_.addSound(row.file, row.folder, music_);
}

QSize LibrarySound::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    const double column = QFontMetricsF(Theme::font()).height() + kLineGap + kWaveHeight;
    return {200, static_cast<int>(std::ceil(std::max(kPlaySide, column) + 2 * kRowPadding))};
}

void LibrarySound::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const Library::AudioFile& row = rowsOf(index).at(index);
    measures_.want(row.file);
    const SoundMeasures::Measure* measure = measures_.find(row.file);
    const double length = measure ? measure->length : 0;
    // Compared by file and not by row, so a file listed twice shows as playing in both rows.
    const bool playing = listener_.file() == row.file;
    const Parts at = parts(option.rect);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect.adjusted(4, 0, -4, 0), Theme::faded(Theme::raised(), 0.8));

    painter->setPen(Qt::NoPen);
    painter->setBrush(Theme::raised());
    painter->drawEllipse(at.play);
    SymbolIcons::paint(*painter, at.play, 11, playing ? u"stop.fill" : u"play.fill", Theme::text());

    const QString details = LibrarySound::details(QString::fromStdString(row.folder), length);
    painter->setFont(Theme::small());
    const QFontMetricsF small(Theme::small());
    const double detailsWidth = small.horizontalAdvance(details);
    painter->setPen(Theme::secondary());
    painter->drawText(at.line, Qt::AlignRight | Qt::AlignVCenter, details);
    painter->setFont(Theme::font());
    painter->setPen(Theme::text());
    const QRectF nameBox(at.line.left(), at.line.top(), std::max(0.0, at.line.width() - detailsWidth - 4), at.line.height());
    painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(Theme::font()).elidedText(index.data().toString(), Qt::ElideRight, nameBox.width()));

    painter->setPen(Qt::NoPen);
    painter->setBrush(Theme::faded(Theme::window(), 0.6));
    painter->drawRoundedRect(at.wave, 2, 2);
    QPainterPath path;
    for (const QRectF& bar : bars(at.wave, length, measure && measure->loudness ? &*measure->loudness : nullptr))
        path.addRect(bar);
    painter->fillPath(path, barColour(music_));
    // The listener keeps its last position after a preview ends, hence the test for playing. At 5
    // s of 20 in a box 160 wide the line stands 40 points in.
    if (playing && length > 0)
        painter->fillRect(QRectF(at.wave.left() + listener_.at() / length * at.wave.width(), at.wave.top(), 1.5, at.wave.height()),
                          Theme::playhead());
    if (skim_ && skimmed_ == index)
        painter->fillRect(QRectF(at.wave.left() + *skim_, at.wave.top(), 1, at.wave.height()), Theme::skimmer());
    // The view paints its other rows with the same painter, so the pen, brush, font and hint set
    // here must not stay behind.
    painter->restore();
}

bool LibrarySound::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    const Parts at = parts(option.rect);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only noted: whether it was a click is decided on release, and returning false leaves the
        // press to the view.
        pressedAt_ = static_cast<QMouseEvent*>(event)->position();
        return false;
    case QEvent::MouseButtonRelease: {
        // A press serves one release. The second press of a double click comes as
        // MouseButtonDblClick and is not noted, so the release after it starts nothing.
        const std::optional<QPointF> pressed = std::exchange(pressedAt_, std::nullopt);
        if (!pressed || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        const QPointF released = static_cast<QMouseEvent*>(event)->position();
        // The button wants press and release both inside, so sliding off it cancels the click.
        if (at.play.contains(*pressed) && at.play.contains(released)) {
            if (listener_.file() == fileOf(index))
                listener_.stop();
            else
                listen(index, 0);
            return true;
        }
        if (at.wave.contains(*pressed)) {
            const double fraction = (released.x() - at.wave.left()) / at.wave.width();
            // The press must be in the waveform, but the release sets the time, held to the box's
            // ends. Released 50 points into a box 200 wide, a 20-second file plays from 5 s. An
            // unmeasured file has length 0 and plays from its start.
            listen(index, (std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0) * lengthOf(index));
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonDblClick: {
        const QPointF point = static_cast<QMouseEvent*>(event)->position();
        // Taken without effect, so that quick clicks on the button or the waveform do not add the
        // sound to the project.
        if (at.play.contains(point) || at.wave.contains(point)) return true;
        addAtPlayhead(index);
        return true;
    }
    default: return false;
    }
}

bool LibrarySound::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex&) {
    if (parts(option.rect).wave.contains(event->pos())) {
        QToolTip::showText(event->globalPos(), QStringLiteral("Click to listen from there"), view);
        return true;
    }
    // Takes down the waveform's tip once the pointer rests elsewhere in a row.
    QToolTip::hideText();
    return true;
}

}  // namespace tarvi
