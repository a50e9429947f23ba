#include "app/Window/Inspector/FoundLines.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "app/Editor/Editor.h"
#include "app/Editor/Timecode.h"
#include "app/Window/Inspector/CoveringClip.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr double rowInset = 3;
constexpr double gap = 1;
constexpr int mostWordLines = 2;

double wordsHeight(LaidText& words, double width) {
    const double most = mostWordLines * QFontMetricsF(Theme::font()).lineSpacing();
    return std::min(words.height(width, Theme::font()), most);
}

}  // namespace

class FoundLines::Painter : public QStyledItemDelegate {
public:
    explicit Painter(FoundLines& list) : QStyledItemDelegate(&list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        Row& row = list_.rows_.at(static_cast<std::size_t>(index.row()));
        const double width = list_.rowWidth();
        const double height = wordsHeight(row.words, width) + gap + row.where.height(width, Theme::small());
        return {0, static_cast<int>(std::ceil(height + 2 * rowInset))};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        Row& row = list_.rows_.at(static_cast<std::size_t>(index.row()));
        const double width = list_.rowWidth();
        const QPointF at(option.rect.left() + RowList::inset, option.rect.top() + rowInset);
        const double words = wordsHeight(row.words, width);
        painter->save();
        // Words past the second line are cut off.
        painter->setClipRect(QRectF(at, QSizeF(width, words)));
        painter->setPen(Theme::text());
        row.words.draw(*painter, at, width, Theme::font());
        painter->restore();
        painter->setPen(Theme::secondary());
        row.where.draw(*painter, at + QPointF(0, words + gap), width, Theme::small());
    }

private:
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
    model_->reset([&] {
        rows_.clear();
        rows_.reserve(found.size());
        for (const TranscriptFind::Found& each : found) {
            const QString where = QString::fromStdString(each.source->name()) + QLatin1Char(' ') +
                                  QString::fromStdString(Timecode::clock(each.line->start));
            rows_.push_back(Row{each.line->id, each.source->id, each.line->start,
                                LaidText(QString::fromStdString(each.line->text)), LaidText(where)});
        }
    });
}

void FoundLines::click(int row) {
    if (row < 0 || row >= rowCount()) return;
    const Row& found = rows_[static_cast<std::size_t>(row)];
    if (const Clip* clip = coveringClip(editor_.project(), found.source, found.start)) editor_.hold(clip->id, found.start);
}

}  // namespace tarvi
