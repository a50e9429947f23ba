/*
 * Lists found transcript lines and draws each row itself. showFound copies what it needs into
 * rows_, and the model supplies just the row count and empty texts, so the delegate measures and
 * paints straight from rows_. Row height, painting and tooltip all take the wrapped text from
 * words(), which keeps one result per row for the current width. A click looks for a covering clip
 * in the project as it is then.
 */
#include "app/Window/Inspector/FoundLines.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "app/Editor/Editor.h"
#include "app/Editor/Timecode.h"
#include "app/Window/Controls/ShapedText.h"
#include "app/Window/Inspector/CoveringClip.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr double rowInset = 3;
constexpr double gap = 1;
constexpr int mostWordLines = 2;

}  // namespace

// Measures and paints the rows. Its const methods still fill the rows' caches, which they reach
// through list_.
class FoundLines::Painter : public QStyledItemDelegate {
public:
    explicit Painter(FoundLines& list) : QStyledItemDelegate(&list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        Row& row = list_.rows_.at(static_cast<std::size_t>(index.row()));
        const double height = wordsHeight(row) + gap + row.where.height(list_.rowWidth(), Theme::small());
        // Rounded up so that a fraction of a point is not lost at the bottom: a height of 30.2
        // with the two insets makes 36.2, so 37.
        return {0, static_cast<int>(std::ceil(height + 2 * rowInset))};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        Row& row = list_.rows_.at(static_cast<std::size_t>(index.row()));
        const QPointF at(option.rect.left() + RowList::inset, option.rect.top() + rowInset);
        const QFontMetricsF metrics(Theme::font());
        painter->setFont(Theme::font());
        painter->setPen(Theme::text());
        // drawText at a point takes the baseline, not the top, so the first line starts one ascent
        // down.
        double baseline = at.y() + metrics.ascent();
        for (const QString& line : list_.words(row).lines) {
            painter->drawText(QPointF(at.x(), baseline), line);
            baseline += metrics.lineSpacing();
        }
        painter->setPen(Theme::secondary());
        row.where.draw(*painter, at + QPointF(0, wordsHeight(row) + gap), list_.rowWidth(), Theme::small());
    }

private:
    double wordsHeight(Row& row) const {
        // Counts at least one line, so a row whose words wrap to nothing keeps room for them.
        // sizeHint and paint must both use this height, or the file name would be drawn outside
        // its place.
        const auto lines = std::max<qsizetype>(list_.words(row).lines.size(), 1);
        return static_cast<double>(lines) * QFontMetricsF(Theme::font()).lineSpacing();
    }

    FoundLines& list_;
};

FoundLines::FoundLines(Editor& editor, QWidget* parent)
    : InspectorList(parent),
      editor_(editor),
      model_(new RowModel([this] { return static_cast<int>(rows_.size()); }, [](int) { return QString(); }, false, this)) {
    setModel(model_);
    setItemDelegate(new Painter(*this));
    setEmptyText(QStringLiteral("Not found"));
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) { click(index.row()); });
}

void FoundLines::showFound(const std::vector<TranscriptFind::Found>& found) {
    // The rows are replaced inside the callback given to the model, because the model's row count
    // reads rows_ directly.
    model_->reset([&] {
        rows_.clear();
        rows_.reserve(found.size());
        for (const TranscriptFind::Found& each : found) {
            const QString where = QString::fromStdString(each.source->name()) + QLatin1Char(' ') +
                                  QString::fromStdString(Timecode::clock(each.line->start));
            rows_.push_back(Row{.line = each.line->id,
                                .source = each.source->id,
                                .start = each.line->start,
                                .text = QString::fromStdString(each.line->text),
                                .where = LaidText(where)});
        }
    });
}

void FoundLines::click(int row) {
    if (row < 0 || row >= rowCount()) return;
    const Row& found = rows_[static_cast<std::size_t>(row)];
    // The row keeps ids and a start instead of pointers, so edits made since the search are taken
    // into account. Without a covering clip nothing is held.
    if (const Clip* clip = coveringClip(editor_.project(), found.source, found.start)) editor_.hold(clip->id, found.start);
}

const Clamped& FoundLines::words(Row& row) {
    // The list is never narrower than a point, so the width is a whole number of at least one.
    const int width = static_cast<int>(std::floor(rowWidth()));
    // A new row has width -1, which matches no real width, so the first call wraps. Width alone is
    // compared because a row's text stays the same until showFound replaces the row.
    if (row.wordsWidth != width) {
        row.words = clamped(row.text, Theme::font(), width, mostWordLines);
        row.wordsWidth = width;
    }
    return row.words;
}

QStringList FoundLines::shownWords(int row) {
    if (row < 0 || row >= rowCount()) return {};
    return words(rows_[static_cast<std::size_t>(row)]).lines;
}

bool FoundLines::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return InspectorList::viewportEvent(event);
    const auto* asked = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(asked->pos());
    if (index.isValid() && index.row() < rowCount()) {
        Row& row = rows_[static_cast<std::size_t>(index.row())];
        if (words(row).cut) {
            // Given the row's rectangle, Qt hides the tooltip once the pointer leaves that row.
            QToolTip::showText(asked->globalPos(), ShapedText::prefix(row.text), viewport(), visualRect(index));
            return true;
        }
    }
    QToolTip::hideText();
    // An ignored tooltip event is offered by Qt to the parent widgets, although it is finished
    // with here.
    event->ignore();
    return true;
}

}  // namespace tarvi
