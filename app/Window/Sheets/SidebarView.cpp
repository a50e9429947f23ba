/*
 * Draws the browser's page list and keeps its selected row and the editor's sidebar pick in step,
 * in both directions. A click changes the list's selection, and picked() reads the chosen row's
 * pick from the model and hands it to the editor. The other way, a pick made elsewhere or a model
 * reset runs follow(), which selects the matching row. The flag following_ is up during that
 * selection, so picked() ignores the change it causes. RowDelegate paints the rows from the
 * model's roles alone.
 */
#include "app/Window/Sheets/SidebarView.h"

#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Window/Controls/HeadedList.h"
#include "app/Window/Controls/PaneHeader.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Sheets/SidebarModel.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int kRowHeight = 22;
constexpr int kHeaderHeight = 26;
constexpr int kInset = 10;
constexpr int kSymbolFrame = 18;
constexpr int kSidebarSymbolSide = 14;
constexpr int kSidebarSpacing = 6;
constexpr double kRadius = 4;

// A row: its symbol in an 18-point frame, the title and, from 1 up, the count at the right end.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return {0, index.data(SidebarModel::headerRole).toBool() ? kHeaderHeight : kRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The painter is shared by the rows, so each way out of paint() must restore it.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect box = option.rect.adjusted(kInset / 2, 0, -kInset / 2, 0);
        const QString title = index.data(Qt::DisplayRole).toString();
        if (index.data(SidebarModel::headerRole).toBool()) {
            QFont font = Theme::small();
            font.setWeight(QFont::DemiBold);
            painter->setFont(font);
            painter->setPen(Theme::tertiary());
            painter->drawText(box.adjusted(kInset / 2, 0, 0, -3), Qt::AlignLeft | Qt::AlignBottom, title);
            painter->restore();
            return;
        }
        if (option.state.testFlag(QStyle::State_Selected)) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(Theme::raised());
            painter->drawRoundedRect(QRectF(box), kRadius, kRadius);
        }
        QRect content = box.adjusted(kInset / 2, 0, -kInset / 2, 0);
        const QRectF symbol(content.left(), content.top(), kSymbolFrame, content.height());
        SymbolIcons::paint(*painter, symbol, kSidebarSymbolSide, index.data(SidebarModel::symbolRole).toString(),
                           Theme::secondary());
        // The title starts 34 pixels from the row's left edge: 5 and 5 of inset, 18 for the symbol
        // and 6 of spacing.
        content.setLeft(content.left() + kSymbolFrame + kSidebarSpacing);
        if (const QVariant count = index.data(SidebarModel::countRole); count.isValid()) {
            painter->setFont(Theme::small());
            painter->setPen(Theme::tertiary());
            const QString number = QString::number(count.toLongLong());
            painter->drawText(content, Qt::AlignRight | Qt::AlignVCenter, number);
            // The number is measured while the small font is still set, and the title then loses
            // that width plus 6, so a long title is elided before it reaches the count.
            content.setRight(content.right() - painter->fontMetrics().horizontalAdvance(number) - kSidebarSpacing);
        }
        painter->setFont(Theme::font());
        painter->setPen(Theme::text());
        painter->drawText(content, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(title, Qt::ElideRight, content.width()));
        painter->restore();
    }
};

}  // namespace

SidebarView::SidebarView(Editor& editor, QWidget* parent)
    : QWidget(parent), editor_(editor), model_(new SidebarModel(editor, this)), list_(new HeadedList) {
    setObjectName(QStringLiteral("Sidebar"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Theme::pane());
    colours.setColor(QPalette::Base, Theme::pane());
    setPalette(colours);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(new PaneHeader(QStringLiteral("Browse")));
    list_->setModel(model_);
    // The view does not take ownership of its delegate, so list_ is given as its parent.
    list_->setItemDelegate(new RowDelegate(list_));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setPalette(colours);
    list_->setFont(Theme::font());
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stack->addWidget(list_, 1);

    // setModel() installs a new selection model, so this connection has to come after it.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SidebarView::picked);
    // A reset drops the selection. The view, connected first in setModel(), clears it before
    // follow() puts the row back.
    connect(model_, &QAbstractItemModel::modelReset, this, &SidebarView::follow);
    connect(&editor_, &Editor::sidebarChanged, this, &SidebarView::follow);
    follow();
}

// The selection change reaches picked() during this call. Without the flag, showing one source's
// page, which selects the "Sources" row, would set the editor's pick to that row's and leave the
// page.
void SidebarView::follow() {
    following_ = true;
    const auto row = model_->rowOf(editor_.sidebar());
    if (row)
        list_->selectionModel()->setCurrentIndex(model_->index(*row), QItemSelectionModel::ClearAndSelect);
    else
        list_->selectionModel()->clearSelection();
    following_ = false;
}

void SidebarView::picked() {
    if (following_) return;
    const QModelIndexList chosen = list_->selectionModel()->selectedIndexes();
    // A list that reports no selection leaves the pick as it was.
    if (chosen.isEmpty()) return;
    const QVariant pick = chosen.front().data(SidebarModel::pickRole);
    // A row without a pick, such as a section header, leaves the editor's pick alone.
    if (pick.isValid()) editor_.setSidebar(pick.value<SidebarPick>());
}

}  // namespace tarvi
