/*
 * Mirrors the host's log as a list of prepared rows, which a delegate paints and an undo button
 * can act on. Each change of the log runs showLog(), which drops rows at the front and adds rows
 * at the back where it can, and rebuilds them all where it can't. The model supplies little more
 * than the row count; the delegate reads rows_ directly by index, so rows_ and the model have to
 * change together. The undo buttons are not widgets: undoButton() gives their place for painting,
 * clicks and tooltips alike.
 */
#include "app/Window/Inspector/ActivityLog.h"

#include <QDateTime>
#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "app/Editor/Editor.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Theme.h"
#include "app/Window/Controls/ShapedText.h"
#include "core/MCP/MCPTool.h"

namespace tarvi {

namespace {

constexpr double rowInset = 3;
constexpr double lineGap = 2;
constexpr double headerSpacing = 4;
constexpr double iconSide = 13;
const QColor failedColour(255, 149, 0);
const QString undoHelp = QStringLiteral("Takes back this change and everything after it, yours too");

// Wide enough that a header text never wraps.
constexpr double oneLine = 1e6;


double lineHeight(const QFont& font) { return QFontMetricsF(font).lineSpacing(); }

// The icon may be taller than a line of text, so the larger of the two sets the height.
double headerHeight() { return std::max({lineHeight(Theme::font()), iconSide}); }

// Longer text still gets laid out in full; the height stops at mostSaidLines lines, and paint()
// clips whatever goes below.
double saidHeight(LaidText& said, double width) {
    return std::min(said.height(width, Theme::small()), ActivityLog::mostSaidLines * lineHeight(Theme::small()));
}

QString timeOfDay(const Date& at) {
    // Seconds since 1970 become whole milliseconds, so 0.25 gives 250; the result is shown in
    // local time.
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(at.unix() * 1000)));
    return QLocale().toString(moment.time(), QLocale::ShortFormat);
}

}  // namespace

// Works on the list's rows by reference, so even its const methods can fill the layouts and
// shortened text cached in a row.
class ActivityLog::Painter : public QStyledItemDelegate {
public:
    explicit Painter(ActivityLog& list) : QStyledItemDelegate(&list), list_(list) {}

    // Adds up the parts that paint() stacks, so a part added to one belongs in the other as well.
    // A header of 17, a reply of 30 and a button of 24 give 6 + 17 + 32 + 26 = 81. The width is
    // left at 0, as only the height is worked out here.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        Row& row = list_.rows_.at(static_cast<std::size_t>(index.row()));
        double height = 2 * rowInset + headerHeight();
        if (!row.said.text().isEmpty()) height += lineGap + saidHeight(row.said, list_.rowWidth());
        if (!row.undo.isEmpty()) height += lineGap + row.undoSize.height();
        // Row heights are whole pixels; rounding down could cut off the last part.
        return {0, static_cast<int>(std::ceil(height))};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        Row& row = list_.rows_.at(static_cast<std::size_t>(index.row()));
        const QRectF box = QRectF(option.rect).adjusted(RowList::inset, rowInset, -RowList::inset, -rowInset);
        const double header = headerHeight();
        const double middle = box.top() + header / 2;

        SymbolIcons::paint(*painter, QRectF(box.left(), middle - iconSide / 2, iconSide, iconSide), iconSide,
                           row.symbol, row.colour);
        double left = box.left() + iconSide + headerSpacing;
        const double timeLeft = box.right() - row.timeWidth;
        painter->setPen(Theme::tertiary());
        row.time.draw(*painter, QPointF(timeLeft, middle - lineHeight(Theme::small()) / 2), oneLine, Theme::small());

        // The title keeps to one line, cut off before the time.
        const double titleWidth = std::clamp(timeLeft - headerSpacing - left, 0.0, row.titleWidth);
        painter->save();
        painter->setClipRect(QRectF(left, box.top(), titleWidth, header));
        painter->setPen(Theme::text());
        row.title.draw(*painter, QPointF(left, middle - lineHeight(semiboldFont()) / 2), oneLine, semiboldFont());
        painter->restore();
        left += titleWidth + headerSpacing;

        const double askedWidth = timeLeft - headerSpacing - left;
        if (!row.asked.isEmpty() && askedWidth > 0) {
            // Shortening is repeated only when the width changes. The cached width starts at -1,
            // which no width reaching this line equals, so the first paint fills it.
            if (askedWidth != row.askedWidth) {
                row.askedWidth = askedWidth;
                row.askedShown = QFontMetricsF(Theme::small()).elidedText(row.asked, Qt::ElideRight, askedWidth);
            }
            painter->setFont(Theme::small());
            painter->setPen(Theme::secondary());
            painter->drawText(QRectF(left, box.top(), askedWidth, header), Qt::AlignLeft | Qt::AlignVCenter,
                              row.askedShown);
        }

        double top = box.top() + header;
        if (!row.said.text().isEmpty()) {
            const double said = saidHeight(row.said, box.width());
            // Restoring afterwards lifts the clip, which would otherwise hide the button below and
            // the rows painted next.
            painter->save();
            painter->setClipRect(QRectF(box.left(), top + lineGap, box.width(), said));
            painter->setPen(Theme::secondary());
            row.said.draw(*painter, QPointF(box.left(), top + lineGap), box.width(), Theme::small());
            painter->restore();
            top += lineGap + said;
        }
        if (!row.undo.isEmpty()) {
            // The style draws the button straight into the row, so there is no widget to create or
            // move for each entry.
            QStyleOptionButton button;
            button.initFrom(list_.viewport());
            button.rect = undoButton(row, option.rect);
            button.text = row.undo;
            button.fontMetrics = QFontMetrics(Theme::small());
            painter->save();
            painter->setFont(Theme::small());
            list_.style()->drawControl(QStyle::CE_PushButton, &button, painter, list_.viewport());
            painter->restore();
        }
    }

private:
    ActivityLog& list_;
};

ActivityLog::ActivityLog(Editor& editor, MCPHost& host, QWidget* parent)
    : InspectorList(parent),
      editor_(editor),
      host_(host),
      model_(new RowModel([this] { return static_cast<int>(rows_.size()); }, [](int) { return QString(); }, false, this)) {
    setModel(model_);
    setItemDelegate(new Painter(*this));
    connect(&host_, &MCPHost::logChanged, this, &ActivityLog::showLog);
    // The list starts at its top; only calls logged from now on bring it down.
    if (!host_.log().empty()) last_ = host_.log().back().id;
    showLog();
}

QString ActivityLog::toolTitle(const std::string& tool) {
    const MCPTool* known = MCPTool::named(tool);
    return QString::fromStdString(known ? known->title() : tool);
}

// Failure is tested first, so a failed call shows the cross even if it carries a step.
QString ActivityLog::symbolOf(const MCPHost::Entry& entry) {
    if (entry.failed) return QStringLiteral("xmark.circle");
    return entry.step ? QStringLiteral("pencil.circle.fill") : QStringLiteral("eye");
}

ActivityLog::Row ActivityLog::rowOf(const MCPHost::Entry& entry) const {
    Row row{.entry = entry.id,
            .symbol = symbolOf(entry),
            .colour = entry.failed ? failedColour : entry.step ? Theme::picked() : Theme::secondary(),
            .title = LaidText(toolTitle(entry.tool)),
            .asked = ShapedText::prefix(entry.asked),
            .time = LaidText(timeOfDay(entry.at)),
            .said = LaidText(ShapedText::prefix(entry.said))};
    // The widths are measured once, in the same fonts paint() draws with; a font changed in one
    // place must change in the other.
    row.titleWidth = QFontMetricsF(semiboldFont()).horizontalAdvance(row.title.text());
    row.timeWidth = QFontMetricsF(Theme::small()).horizontalAdvance(row.time.text());
    // Only the window the call changed can take it back.
    if (entry.step && entry.editor && entry.editor.data() == &editor_) {
        row.undo = QStringLiteral("Undo to Before “") + ShapedText::prefix(*entry.step) + QStringLiteral("”");
        QStyleOptionButton button;
        button.initFrom(viewport());
        button.text = row.undo;
        const QFontMetrics metrics(Theme::small());
        // The style adds its own frame and padding to the size of the text, so the button fits
        // whatever style is in use.
        row.undoSize = style()->sizeFromContents(QStyle::CT_PushButton, &button,
                                                 metrics.size(Qt::TextShowMnemonic, row.undo), viewport());
    }
    return row;
}

void ActivityLog::showLog() {
    // Read before the rows change, since adding or removing rows can move the scroll bar.
    const int scrolled = verticalScrollBar()->value();
    const auto& log = host_.log();
    // Calls leave the log at its front and join it at its back: the rows of the calls still
    // logged stay as they are, laid out, and only the rows that come and go are made or dropped.
    std::size_t gone = 0;
    while (gone < rows_.size() && !log.empty() && rows_[gone].entry != log.front().id) ++gone;
    // With rows A, B, C and a log of B, C, D, one row is gone and two are kept. C matches the
    // log's second entry, so A is removed and D is inserted at 2.
    const std::size_t kept = rows_.size() - gone;
    // The size test comes first and keeps log[kept - 1] within the log. An emptied log skips the
    // loop above, so kept stays at the full row count, the test fails and the rows are cleared by
    // the reset. When no old row survives, kept is 0 and the log is simply added anew.
    const bool follows = kept <= log.size() && (kept == 0 || rows_.back().entry == log[kept - 1].id);
    if (!follows) {
        // Here and below rows_ changes only inside the callback handed to the model, because Qt's
        // views need to hear of a change of rows both before and after it happens.
        model_->reset([&] {
            rows_.clear();
            rows_.reserve(log.size());
            for (const MCPHost::Entry& entry : log) rows_.push_back(rowOf(entry));
        });
    } else {
        if (gone > 0)
            model_->remove(0, static_cast<int>(gone), [&] {
                rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(gone));
            });
        if (log.size() > kept)
            model_->insert(static_cast<int>(kept), static_cast<int>(log.size() - kept), [&] {
                for (std::size_t i = kept; i < log.size(); ++i) rows_.push_back(rowOf(log[i]));
            });
    }
    // Comparing ids and not counts notices a new call even when an old one left the log at the
    // same moment.
    const std::optional<Uuid> last = rows_.empty() ? std::nullopt : std::optional(rows_.back().entry);
    // A new call comes into view; any other change leaves the list where it was.
    if (last != last_ && last)
        scrollToBottom();
    else
        verticalScrollBar()->setValue(scrolled);
    last_ = last;
}

std::optional<QString> ActivityLog::undoTitle(int row) const {
    const Row& shown = rows_.at(static_cast<std::size_t>(row));
    if (shown.undo.isEmpty()) return std::nullopt;
    return shown.undo;
}

// Measured up from the bottom of the row. For a box from 100 to 179 and a button 24 high, the top
// is 179 - 3 - 24 + 1 = 153; the 1 is there because QRect::bottom() is the last pixel inside.
// Without an undo the rectangle is empty and contains no point.
QRect ActivityLog::undoButton(const Row& row, const QRect& box) {
    if (row.undo.isEmpty()) return {};
    const int inset = static_cast<int>(rowInset);
    return {box.left() + RowList::inset, box.bottom() - inset - row.undoSize.height() + 1, row.undoSize.width(),
            row.undoSize.height()};
}

// visualRect() follows the scrolling, so the result can be compared with mouse positions in the
// viewport.
QRect ActivityLog::undoButton(int row) const {
    return undoButton(rows_.at(static_cast<std::size_t>(row)), visualRect(model_->index(row)));
}

void ActivityLog::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (event->button() == Qt::LeftButton && index.isValid() && undoButton(index.row()).contains(at)) {
        // A row keeps only the entry's id, so the entry itself is looked up when clicked. If it
        // has left the log, the click undoes nothing.
        const Uuid entry = rows_.at(static_cast<std::size_t>(index.row())).entry;
        const auto& log = host_.log();
        const auto found = std::ranges::find(log, entry, &MCPHost::Entry::id);
        if (found != log.end()) host_.undo(*found);
    }
    InspectorList::mouseReleaseEvent(event);
}

// Item views receive tooltip requests through their viewport. Every one is answered here, on the
// button or off it, so the base class never asks the delegate for a tip.
bool ActivityLog::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid() && undoButton(index.row()).contains(help->pos()))
            QToolTip::showText(help->globalPos(), undoHelp, viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return InspectorList::viewportEvent(event);
}

}  // namespace tarvi
