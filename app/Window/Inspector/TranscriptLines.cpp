/*
 * Lists a source's transcript, one row per line not marked gone, and keeps the line at the
 * playhead highlighted and in view. showSource() rebuilds or updates the rows from the project;
 * after that, playback time moves the highlight through followPlayhead(), and clicks, corrections
 * and drags turn a row back into a line for the editor. Lines are remembered by id rather than by
 * row, so the anchor, the highlight and an open correction outlast a rebuild. Row heights begin as
 * estimates, which painting checks and measureAgain() puts right.
 */
#include "app/Window/Inspector/TranscriptLines.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/Editor/DraggedFootage.h"
#include "app/Editor/Editor.h"
#include "app/Editor/Timecode.h"
#include "app/Editor/UiPort.h"
#include "app/Window/Controls/GrowingField.h"
#include "app/Window/Inspector/CoveringClip.h"
#include "app/Window/Theme.h"
#include "app/Window/Controls/ShapedText.h"

namespace tarvi {

namespace {

// With the gap, words begin 50 pixels after the row's inset. The painter, the correction field and
// wordsWidth() all count on this, so the text does not shift when a field opens over it.
constexpr double clockWidth = 44;
constexpr double columnGap = 6;
constexpr double rowInset = 3;
// A short scroll animation, as the desktop's own.
constexpr int centringMilliseconds = 250;

// The end is exclusive: a clip from 10 to 20 holds a line starting at 10 but not one starting at
// 20, so clips that meet do not both claim it.
bool starts(const Clip& clip, double time) { return clip.start <= time && time < clip.end; }

}  // namespace

// Paints a line's row: the start time in a narrow column, then the words; the correction field is
// its editor.
class TranscriptLines::Painter : public QStyledItemDelegate {
public:
    explicit Painter(TranscriptLines& list) : QStyledItemDelegate(&list), list_(list) {}

    // Records in row.sized the height it gave for the words, which paint() later compares with the
    // true one.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        Row& row = list_.rows_.at(static_cast<std::size_t>(index.row()));
        // Rows not drawn yet at this width are given an estimate, so that a long transcript is laid
        // out without wrapping every line; a drawn row that turns out otherwise is laid out again.
        const double width = list_.wordsWidth();
        row.sized = row.words.laidOut(width, Theme::font()) ? row.words.height(width, Theme::font())
                                                            : list_.estimatedHeight(row.words.text(), width);
        double height = row.sized;
        // The row being corrected takes the field's height. Until the field exists,
        // correctionField() is null and the words' height stands.
        if (list_.editing_ == row.line.id)
            if (const GrowingField* field = list_.correctionField()) height = field->sizeHint().height();
        // Rounded up so that no part of a line is cut: 33.2 of text and 6 of inset make 40.
        return {0, static_cast<int>(std::ceil(height + 2 * rowInset))};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        Row& row = list_.rows_.at(static_cast<std::size_t>(index.row()));
        const QRectF box(option.rect);
        // The marked range is tested first, so a current line inside it is drawn as marked.
        if (list_.marked(row.line))
            painter->fillRect(box, Theme::faded(Theme::picked(), markedOpacity));
        else if (list_.current_ && list_.currentRow() == index.row())
            painter->fillRect(box, Theme::faded(Theme::accent(), currentOpacity));

        // The start times are drawn by the list, all in one font.
        if (list_.editing_ == row.line.id) return;
        // Asking for the height lays the words out at this width, so the next sizeHint() gives the
        // exact value. Half a pixel of difference is let pass, which keeps rounding from setting
        // off a new layout.
        if (std::abs(row.words.height(list_.wordsWidth(), Theme::font()) - row.sized) > 0.5) list_.measureAgain();
        // Pens made once: a pen made from a colour costs an allocation.
        static const QPen bright(Theme::text());
        static const QPen dim(Theme::secondary());
        painter->setPen(list_.inClip(row.line) ? bright : dim);
        row.words.draw(*painter, QPointF(box.left() + RowList::inset + clockWidth + columnGap, box.top() + rowInset),
                       list_.wordsWidth(), Theme::font());
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // As tall as the whole line wrapped needs, up to the list's height; it scrolls within
        // itself only beyond that.
        const int most = std::max(1, (list_.viewport()->height() - static_cast<int>(2 * rowInset)) /
                                         std::max(1, QFontMetrics(Theme::font()).lineSpacing()) - 1);
        auto* field = new GrowingField(QStringLiteral("Words"), 1, most, true, parent);
        field->setFont(Theme::font());
        // At the row's width from the first: its text wraps as it will show.
        updateEditorGeometry(field, option, index);
        connect(field, &GrowingField::submitted, &list_, &TranscriptLines::submitCorrection);
        connect(field, &GrowingField::escaped, &list_, &TranscriptLines::closeCorrection);
        // Every edit is copied to words_, which submitCorrection() reads and from which a field
        // made anew after a model reset gets its text back.
        connect(field, &QPlainTextEdit::textChanged, this, [this, field] { list_.words_ = field->text(); });
        // The row grows with the field, whether its text or its width changed.
        const QPersistentModelIndex kept(index);
        // The index is persistent because rows may be reset while the field is open; an index that
        // is no longer valid is ignored. The cast is needed because this method is const and
        // emitting the signal is not.
        connect(field, &GrowingField::heightChanged, this, [this, kept] {
            if (kept.isValid()) emit const_cast<Painter*>(this)->sizeHintChanged(kept);
        });
        return field;
    }

    // Filled from words_ rather than the model, so a reopened field shows what was typed and not
    // the stored line.
    void setEditorData(QWidget* editor, const QModelIndex&) const override {
        static_cast<GrowingField*>(editor)->setText(list_.words_);
    }
    // The field writes only when it is submitted.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

    // Puts the field exactly where paint() would draw the words, with the same insets.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
        const QRect box = option.rect;
        const int left = box.left() + RowList::inset + static_cast<int>(clockWidth + columnGap);
        editor->setGeometry(left, box.top() + static_cast<int>(rowInset), box.right() - left,
                            box.height() - static_cast<int>(2 * rowInset));
    }

protected:
    // Neither Tab, Return, Escape nor a click elsewhere closes the field: it answers them itself.
    bool eventFilter(QObject*, QEvent*) override { return false; }

private:
    TranscriptLines& list_;
};

// The model holds no data of its own: it asks for the row count and tags through these functions,
// which read rows_. A change in the number of rows therefore has to happen inside model_->reset().
TranscriptLines::TranscriptLines(Editor& editor, QWidget* parent)
    : InspectorList(parent),
      editor_(editor),
      model_(new RowModel([this] { return static_cast<int>(rows_.size()); },
                          [this](int row) { return rows_.at(static_cast<std::size_t>(row)).tag; }, true, this)),
      painter_(new Painter(*this)),
      averageCharacter_(QFontMetricsF(Theme::font()).averageCharWidth()),
      lineSpacing_(QFontMetricsF(Theme::font()).lineSpacing()),
      centring_(new QPropertyAnimation(verticalScrollBar(), "value", this)) {
    centring_->setDuration(centringMilliseconds);
    centring_->setEasingCurve(QEasingCurve::InOutQuad);
    setModel(model_);
    setItemDelegate(painter_);
    // The toolkit drags only selected rows, and these take no selection: the list drags its lines
    // itself.
    setDragEnabled(false);
    // Moves now arrive without a button held too, so mouseMoveEvent() has to check the buttons
    // itself.
    setMouseTracking(true);
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex& index) { click(index.row(), editor_.ui().modifiers().shift); });
    connect(&editor_.source(), &Playback::timeChanged, this, &TranscriptLines::followPlayhead);
    // The held clip and the range affect only how rows are coloured, so a repaint is enough and no
    // layout is needed.
    for (auto signal : {&Editor::heldChanged, &Editor::rangeChanged})
        connect(&editor_, signal, viewport(), qOverload<>(&QWidget::update));
}

// None for an unknown line and also for one marked gone, since only shown lines are entered in the
// map.
std::optional<int> TranscriptLines::rowOf(const Uuid& line) const {
    const auto found = rowOfLine_.find(line);
    if (found == rowOfLine_.end()) return std::nullopt;
    return found->second;
}

// Takes one of three ways: nothing changed, the same lines with other content, or another set of
// rows. The middle way keeps the rows, and with them the scroll position and an open correction
// field.
void TranscriptLines::showSource(const std::optional<Uuid>& source) {
    const Project& project = editor_.project();
    const auto transcript = source ? project.transcripts.find(*source) : project.transcripts.end();
    const std::vector<Line> none;
    const std::vector<Line>& lines = transcript != project.transcripts.end() ? transcript->second->lines : none;
    const std::map<Uuid, std::string> tags = source ? project.tags(*source) : std::map<Uuid, std::string>();

    // Nothing this list shows has changed: the same transcript, tagged the same.
    if (source == source_ && transcript != project.transcripts.end() && transcript->second.shares(seen_) &&
        tags == tags_) {
        followPlayhead();
        return;
    }
    if (transcript != project.transcripts.end()) seen_ = transcript->second;
    tags_ = tags;

    std::vector<const Line*> shown;
    shown.reserve(lines.size());
    for (const Line& line : lines)
        if (!line.gone.value_or(false)) shown.push_back(&line);
    // Compares ids in order and must run before source_ and rows_ are replaced. An edited text or
    // time still counts as the same lines; a line added, removed or moved does not.
    const bool sameLines = source == source_ && shown.size() == rows_.size() &&
                           std::equal(shown.begin(), shown.end(), rows_.begin(),
                                      [](const Line* line, const Row& row) { return line->id == row.line.id; });
    // Kept as a function so that the reset below can run it between telling the views that the
    // rows go and that they are back.
    const auto fill = [&] {
        starts_.clear();
        lineIds_.clear();
        shownRow_.clear();
        int next = 0;
        for (const Line& line : lines) {
            starts_.push_back(line.start);
            lineIds_.push_back(line.id);
            // Maps a line's place in the transcript to its row, -1 for a gone line: with the
            // second of three gone, this holds 0, -1, 1.
            shownRow_.push_back(line.gone.value_or(false) ? -1 : next++);
        }
        if (sameLines) {
            // Only what may have changed is laid out again.
            for (std::size_t index = 0; index < rows_.size(); ++index) {
                Row& row = rows_[index];
                const Line& line = *shown[index];
                // The comparisons need the old line, so row.line is replaced only after them. A
                // row whose words are unchanged keeps its finished layout.
                if (line.text != row.line.text) row.words = LaidText(ShapedText::prefix(line.text, ShapedText::wrappedCharacters));
                if (line.start != row.line.start) row.clock = LaidText(QString::fromStdString(Timecode::clock(line.start)), Qt::AlignRight);
                row.line = line;
                const auto tag = tags.find(line.id);
                row.tag = tag != tags.end() ? QString::fromStdString(tag->second) : QString();
            }
            return;
        }
        rows_.clear();
        rowOfLine_.clear();
        rows_.reserve(shown.size());
        for (const Line* line : shown) {
            const auto tag = tags.find(line->id);
            // Entered before the row is added, so the size is the index the row is about to get.
            rowOfLine_.emplace(line->id, static_cast<int>(rows_.size()));
            rows_.push_back(Row{*line, tag != tags.end() ? QString::fromStdString(tag->second) : QString(),
                                LaidText(QString::fromStdString(Timecode::clock(line->start)), Qt::AlignRight),
                                LaidText(ShapedText::prefix(line->text, ShapedText::wrappedCharacters))});
        }
    };
    // Taken before source_ is overwritten, as it is needed again at the end.
    const bool sourceChanged = source != source_;
    source_ = source;
    // A transcript whose lines are all gone is transcribed.
    setEmptyText(lines.empty() ? QStringLiteral("Not transcribed yet") : QString());
    if (sameLines) {
        fill();
        // A changed text may wrap to another number of lines, so the heights are asked for again.
        scheduleDelayedItemsLayout();
        viewport()->update();
    } else {
        // Rows are made anew: an open correction comes back on its line while the line is shown.
        model_->reset(fill);
        // The reset has removed the field. If its line is still shown, a new one opens with the
        // words typed so far; if not, the correction is dropped.
        if (editing_) {
            if (const std::optional<int> row = rowOf(*editing_))
                openPersistentEditor(model_->index(*row));
            else
                editing_.reset();
        }
    }
    followPlayhead();
    if (sourceChanged) scrollToCurrent();
}

// The current line is the last in stored order that has started: with starts 0, 4 and 9, time 5
// gives the second. It stays current through a pause until the next one starts, and before the
// first start there is none. Gone lines take part too, and while one is current no row is
// highlighted.
void TranscriptLines::followPlayhead() {
    const double time = editor_.source().time();
    std::optional<std::size_t> now;
    for (std::size_t index = starts_.size(); index > 0; --index)
        if (starts_[index - 1] <= time) {
            now = index - 1;
            break;
        }
    const std::optional<Uuid> nowLine = now ? std::optional(lineIds_[*now]) : std::nullopt;
    const bool moved = nowLine != current_;
    // The index is compared as well as the id, because a transcript edit can move the same line to
    // another place.
    if (!moved && now == currentIndex_) return;
    // The old index may be of lines no longer listed.
    const auto rowFor = [this](std::optional<std::size_t> line) -> std::optional<int> {
        if (!line || *line >= shownRow_.size() || shownRow_[*line] < 0) return std::nullopt;
        return shownRow_[*line];
    };
    // The old row is repainted before the index is replaced, to clear its highlight.
    repaintRow(rowFor(currentIndex_));
    currentIndex_ = now;
    current_ = nowLine;
    repaintRow(rowFor(currentIndex_));
    // Scrolls only when another line becomes current, so playback within one line leaves the
    // user's own scrolling alone. A hidden list jumps without animation.
    if (moved) scrollToCurrent(isVisible());
}

std::optional<int> TranscriptLines::currentRow() const {
    if (!current_) return std::nullopt;
    return rowOf(*current_);
}

void TranscriptLines::scrollToCurrent(bool animated) {
    const std::optional<int> row = currentRow();
    if (!row) return;
    // An earlier animation would go on setting the bar and undo the new position.
    centring_->stop();
    if (!animated) {
        scrollTo(model_->index(*row), QAbstractItemView::PositionAtCenter);
        return;
    }
    QScrollBar& bar = *verticalScrollBar();
    const QRect box = visualRect(model_->index(*row));
    // The row's rectangle is relative to the viewport, so the bar's value is added: at value 200,
    // a row centred at 500 in a viewport 400 high leads to 500. Near either end of the list, the
    // clamp keeps to what the bar can reach.
    const int to = std::clamp(bar.value() + box.center().y() - viewport()->height() / 2, bar.minimum(), bar.maximum());
    if (to == bar.value()) return;
    centring_->setStartValue(bar.value());
    centring_->setEndValue(to);
    centring_->start();
}

const QAbstractAnimation& TranscriptLines::centring() const { return *centring_; }

void TranscriptLines::repaintRow(std::optional<int> row) {
    if (row) viewport()->update(visualRect(model_->index(*row)));
}

// The line must lie inside the range at both ends, give or take the margin; one that only overlaps
// the range is not marked.
bool TranscriptLines::marked(const Line& line) const {
    const auto& range = editor_.range();
    return range && range->lower <= line.start + marginToSpare && line.end <= range->upper + marginToSpare;
}

// Only the start counts, so a line that runs on past the clip's end is still drawn bright.
bool TranscriptLines::inClip(const Line& line) const {
    const Clip* held = editor_.held();
    return held && starts(*held, line.start);
}

void TranscriptLines::click(int row, bool shift) {
    if (row < 0 || row >= rowCount() || !source_) return;
    const Line& line = lineAt(row);
    if (editor_.focus() != Viewer::source) editor_.setFocus(Viewer::source);
    // An anchor whose line is no longer listed gives no row, and a shift click then acts as a
    // plain one.
    const std::optional<int> anchorRow = anchor_ ? rowOf(*anchor_) : std::nullopt;
    if (shift && anchorRow) {
        // Works in both directions: anchor 5 and a click on 2 give rows 2 to 5. The anchor stays
        // where it is, so another shift click picks a new run from the same line.
        const auto [first, last] = std::minmax(*anchorRow, row);
        std::vector<Line> run;
        for (int index = first; index <= last; ++index) run.push_back(lineAt(index));
        // The editor marks only a sound range: finite times, the earliest start before the latest end.
        const bool finite = std::ranges::all_of(
            run, [](const Line& each) { return std::isfinite(each.start) && std::isfinite(each.end); });
        // Taken over the whole run and not from its first and last rows, since stored order need
        // not be time order.
        const double earliest = std::ranges::min(run, {}, &Line::start).start;
        const double latest = std::ranges::max(run, {}, &Line::end).end;
        if (finite && earliest <= latest) editor_.pick(run);
        return;
    }
    anchor_ = line.id;
    const Uuid source = *source_;
    const double start = line.start;
    const Clip* held = editor_.held();
    // A held clip that covers the line is only moved within; otherwise a clip that covers it is
    // held at that time. With no such clip, the click just sets the anchor and the focus.
    if (held && held->source == source && starts(*held, start))
        editor_.source().seek(start);
    else if (const Clip* clip = coveringClip(editor_.project(), source, start))
        editor_.hold(clip->id, start);
}

// Null without a correction, for a line not listed, and before the field has been made, so callers
// have to check.
GrowingField* TranscriptLines::correctionField() const {
    if (!editing_) return nullptr;
    const std::optional<int> row = rowOf(*editing_);
    return row ? qobject_cast<GrowingField*>(indexWidget(model_->index(*row))) : nullptr;
}

// An unknown line returns before an open correction is touched. After that the order counts: the
// old correction closes first, and words_ and editing_ are set before the field opens, because
// filling and sizing it read them.
void TranscriptLines::correct(const Uuid& line) {
    const std::optional<int> row = rowOf(line);
    if (!row) return;
    closeCorrection();
    words_ = QString::fromStdString(lineAt(*row).text);
    editing_ = line;
    const QModelIndex index = model_->index(*row);
    openPersistentEditor(index);
    scheduleDelayedItemsLayout();
    if (GrowingField* field = correctionField()) field->setFocus();
}

void TranscriptLines::submitCorrection() {
    if (!editing_ || !source_) return;
    // Copied before closeCorrection(), which resets editing_. The field closes before the editor
    // is told, so a rebuild that follows does not open it again.
    const Uuid line = *editing_;
    const Uuid source = *source_;
    const std::string words = words_.toStdString();
    closeCorrection();
    editor_.correct(line, source, words);
}

// Finds the row while editing_ still names the line, then resets it before closing, so the row is
// measured as plain words again. The typed words stay in words_.
void TranscriptLines::closeCorrection() {
    if (!editing_) return;
    const std::optional<int> row = rowOf(*editing_);
    editing_.reset();
    if (row) {
        closePersistentEditor(model_->index(*row));
        scheduleDelayedItemsLayout();
    }
}

void TranscriptLines::paintEvent(QPaintEvent* event) {
    InspectorList::paintEvent(event);
    if (rows_.empty()) return;
    // The start times of the rows in sight, sharing their first baseline with the words. Setting
    // the painter's font costs an allocation, so it is set once here rather than for every row.
    QPainter painter(viewport());
    painter.setFont(Theme::small());
    painter.setPen(Theme::tertiary());
    // Moves the smaller font down so that both stand on one baseline: ascents of 12 and 10 give 2.
    const double drop = QFontMetricsF(Theme::font()).ascent() - QFontMetricsF(Theme::small()).ascent();
    const QRect sight = viewport()->rect();
    // Starts at the row under the top edge instead of walking the list from its beginning. If no
    // row lies at that point, it starts from the first.
    const QModelIndex first = indexAt(QPoint(RowList::inset + 1, sight.top() + 1));
    for (int index = first.isValid() ? first.row() : 0; index < rowCount(); ++index) {
        const QRect box = visualRect(model_->index(index));
        // Rows run from top to bottom, so the first one below the viewport ends the work.
        if (box.top() > sight.bottom()) break;
        if (box.bottom() < sight.top()) continue;
        rows_[static_cast<std::size_t>(index)].clock.draw(
            painter, QPointF(box.left() + RowList::inset, box.top() + rowInset + drop), clockWidth, Theme::small());
    }
}

void TranscriptLines::startAfresh() {
    anchor_.reset();
    closeCorrection();
    words_.clear();
}

// Gives nothing for times that are not finite or that run backwards; a line whose start equals its
// end is still accepted.
std::optional<QString> TranscriptLines::dragText(const Uuid& source, const Line& line) {
    if (!std::isfinite(line.start) || !std::isfinite(line.end) || line.end < line.start) return std::nullopt;
    const DraggedFootage footage(DraggedFootage::Range{source, TimeRange{line.start, line.end}});
    return QString::fromStdString(footage.text());
}

// 120 characters of average width 7 in a width of 300 make 2.8, so 3 lines. Empty words still take
// one line. The width must be above zero, which wordsWidth() makes sure of.
double TranscriptLines::estimatedHeight(const QString& words, double width) const {
    const double lines = std::ceil(static_cast<double>(words.size()) * averageCharacter_ / width);
    return std::max(1.0, lines) * lineSpacing_;
}

// The flag lets many rows painted in one pass ask for a single new layout. Rows that come into
// sight with it may ask for another.
void TranscriptLines::measureAgain() {
    if (measuring_) return;
    measuring_ = true;
    // Not while painting: once the paint is through.
    QMetaObject::invokeMethod(
        this,
        [this] {
            measuring_ = false;
            const std::optional<int> row = currentRow();
            // Checked before the layout moves the rows: the current line is centred again only if
            // it was in sight, so a user who has scrolled elsewhere is not pulled back.
            const bool centred = row && viewport()->rect().intersects(visualRect(model_->index(*row)));
            doItemsLayout();
            // A centring under way goes on to where the line now lies.
            if (centred) scrollToCurrent(centring_->state() == QAbstractAnimation::Running);
        },
        Qt::QueuedConnection);
}

// Never below 1, however narrow the list, because estimatedHeight() divides by it.
double TranscriptLines::wordsWidth() const {
    return std::max(1.0, rowWidth() - clockWidth - columnGap);
}

void TranscriptLines::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid()) return;
    const Row& row = rows_.at(static_cast<std::size_t>(index.row()));
    QMenu menu(this);
    // The actions hold copies of the tag and the id, not the row, since rows may be rebuilt while
    // the menu is open. A line without a tag is offered no ID to copy.
    if (!row.tag.isEmpty())
        menu.addAction(QStringLiteral("Copy ID"), this, [this, tag = row.tag] { editor_.copyID(tag); });
    menu.addAction(QStringLiteral("Correct…"), this, [this, line = row.line.id] { correct(line); });
    menu.exec(event->globalPos());
}

void TranscriptLines::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        // The id is kept rather than the row, so a drag or double click still finds its line after
        // the list has scrolled or been rebuilt. Releasing the button does not clear it, as a
        // double click needs it after that.
        pressedLine_ = index.isValid() ? std::optional(lineAt(index.row()).id) : std::nullopt;
        pressedAt_ = event->position().toPoint();
    }
    InspectorList::mousePressEvent(event);
}

void TranscriptLines::mouseMoveEvent(QMouseEvent* event) {
    const bool far = (event->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance();
    if (pressedLine_ && (event->buttons() & Qt::LeftButton) && far) {
        // Cleared as it is taken, so one press starts at most one drag however far the pointer
        // goes on.
        const Uuid line = *std::exchange(pressedLine_, std::nullopt);
        drag(line);
        return;
    }
    InspectorList::mouseMoveEvent(event);
}

void TranscriptLines::mouseReleaseEvent(QMouseEvent* event) {
    // The double click did not reach the base class, so its release is kept from it too and cannot
    // count as one more click. The view's state is set back to rest here instead.
    if (std::exchange(endingDoubleClick_, false)) {
        setState(NoState);
        event->accept();
        return;
    }
    InspectorList::mouseReleaseEvent(event);
}

void TranscriptLines::mouseDoubleClickEvent(QMouseEvent* event) {
    // The line of the first click, wherever the list has scrolled since: the second click lands on
    // what now lies under the pointer, which after a recentring is another line.
    if (event->button() != Qt::LeftButton || !pressedLine_) {
        InspectorList::mouseDoubleClickEvent(event);
        return;
    }
    endingDoubleClick_ = true;
    // Taking the line out of pressedLine_ also keeps a move before the release from starting a
    // drag.
    correct(*std::exchange(pressedLine_, std::nullopt));
    event->accept();
}

// Looks the line up again by id and gives up quietly if it is no longer listed or its times make
// no usable range.
void TranscriptLines::drag(const Uuid& line) {
    const std::optional<int> row = rowOf(line);
    if (!row || !source_) return;
    const std::optional<QString> text = dragText(*source_, lineAt(*row));
    if (!text) return;
    auto* data = new QMimeData;
    data->setText(*text);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Runs until the drop or its cancelling, with events handled meanwhile, so nothing after it
    // relies on a row. The drag object owns the data, and Qt deletes the drag itself.
    drag->exec(Qt::CopyAction);
}

}  // namespace tarvi
