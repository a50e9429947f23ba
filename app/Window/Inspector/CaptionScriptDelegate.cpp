/*
 * Paints the caption rows, handles clicks on their two buttons and runs the text field opened over
 * a row. Painting, hit testing, help texts and the field's geometry share the same three rectangle
 * functions, so what is seen is also what is clicked. A click on the text asks the view to edit;
 * createEditor then remembers the field and its row, which sizeHint uses to let the row grow with
 * the typing. A submitted text goes through commitData to setModelData, and from there to the
 * editor rather than into the model.
 */
#include "app/Window/Inspector/CaptionScriptDelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "app/Editor/Editor.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Inspector/CaptionScriptModel.h"
#include "app/Window/Inspector/ScriptField.h"
#include "app/Window/Theme.h"

namespace tarvi {
namespace {

// Pixels. The button size and margins also set the least row height: 18 + 2 * 2 = 22.
constexpr int kMargin = 2;
constexpr int kSpacing = 6;
constexpr int kButton = 18;
constexpr int kSymbol = 12;
constexpr int kSides = 12;

// Unset when set to true, else true: the mark's click.
void flip(std::optional<bool>& mark) { mark = mark == true ? std::nullopt : std::optional(true); }

}  // namespace

// The view owns the delegate as its parent. The editor and the model are held by reference and
// have to outlive it.
CaptionScriptDelegate::CaptionScriptDelegate(Editor& editor, const CaptionScriptModel& model, QAbstractItemView& view)
    : QStyledItemDelegate(&view), editor_(editor), model_(model), view_(view) {}

QRect CaptionScriptDelegate::hiddenButton(const QRect& row) {
    // QRect's right() is the last pixel inside, hence the + 1. In a row 300 wide starting at 0,
    // right() is 299 and the button starts at 270, which leaves 12 pixels free after it.
    return {row.right() - kSides - kButton + 1, row.top() + kMargin, kButton, kButton};
}

QRect CaptionScriptDelegate::bigButton(const QRect& row) {
    // Measured from the other button, so the two move together: 270 - 18 - 6 = 246 in that same
    // row.
    return hiddenButton(row).translated(-kButton - kSpacing, 0);
}

QRect CaptionScriptDelegate::textArea(const QRect& row) {
    const QRect big = bigButton(row);
    // The two points are corners that both belong to the area, so in that row the text runs from
    // 12 to 240.
    return QRect(QPoint(row.left() + kSides, row.top() + kMargin), QPoint(big.left() - kSpacing, row.bottom() - kMargin));
}

// Shared by painting, measuring and the field. Bold text wraps differently, so a row measured in
// another font would get the wrong height.
QFont CaptionScriptDelegate::fontOf(int row) const {
    QFont font = Theme::font();
    font.setBold(model_.row(row).big());
    return font;
}

void CaptionScriptDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const CaptionScriptRow& row = model_.row(index.row());
    painter->save();
    painter->setFont(fontOf(index.row()));
    const QString text = index.data().toString();
    if (text.isEmpty()) {
        painter->setPen(Theme::tertiary());
        // An empty caption shows a dim hint instead, so the row still reads as something to click.
        painter->drawText(textArea(option.rect), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Words"));
    } else {
        painter->setPen(row.hidden() ? Theme::tertiary() : Theme::text());
        painter->drawText(textArea(option.rect), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    }
    painter->setRenderHint(QPainter::Antialiasing);
    SymbolIcons::paint(*painter, bigButton(option.rect), kSymbol, row.big() ? u"star.fill" : u"star", Theme::secondary());
    SymbolIcons::paint(*painter, hiddenButton(option.rect), kSymbol, row.hidden() ? u"eye.slash" : u"eye",
                       Theme::secondary());
    painter->restore();
}

QSize CaptionScriptDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    // Text is wrapped at the viewport's width, so a row's height depends on it. The row's position
    // does not matter here, only its width.
    const QRect row(0, 0, view_.viewport()->width(), kButton + 2 * kMargin);
    // The open field is as high as its own lines; a closed row as its drawn text.
    const bool open = field_ && fieldRow_ == index;
    const QFontMetrics metrics(fontOf(index.row()));
    const QString text = index.data().toString();
    // In a very narrow view the text area can have no width or a negative one; wrapping needs at
    // least one pixel.
    const int width = std::max(textArea(row).width(), 1);
    // The height of 1 << 20 is just room enough that wrapping is not cut short, and "W" gives an
    // empty row the height of one text line.
    const int textHeight =
        open ? field_->textHeight()
             : metrics.boundingRect(0, 0, width, 1 << 20, Qt::TextWordWrap, text.isEmpty() ? "W" : text).height();
    return {row.width(), std::max(textHeight, kButton) + 2 * kMargin};
}

// Acts on the release. A press on a button is consumed so that the view does not handle it as
// well, while a press on the text is left to the view. The second press of a double click arrives
// as its own event type and is treated the same.
bool CaptionScriptDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) {
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (!press && event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const QPoint at = mouse->position().toPoint();
    const bool onBig = bigButton(option.rect).contains(at);
    const bool onHidden = hiddenButton(option.rect).contains(at);
    if (press) return onBig || onHidden;
    // Copied, because the change can replace the model's rows while the id is still in use.
    const Uuid line = model_.row(index.row()).line.id;
    if (onBig) {
        editor_.changeCaption(line, "Big", [](CaptionLine& caption) { flip(caption.big); });
    } else if (onHidden) {
        editor_.changeCaption(line, "Hide", [](CaptionLine& caption) { flip(caption.hidden); });
    } else {
        // Opened once the click is through, so the field takes the focus.
        const QPersistentModelIndex row(index);
        // The persistent index follows its row if rows move before the queued call runs, and turns
        // invalid if the row is removed.
        QMetaObject::invokeMethod(&view_, [this, row] { if (row.isValid()) view_.edit(row); }, Qt::QueuedConnection);
    }
    return true;
}

bool CaptionScriptDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
    QString help;
    if (bigButton(option.rect).contains(event->pos())) help = QStringLiteral("Big");
    if (hiddenButton(option.rect).contains(event->pos())) help = QStringLiteral("Hidden");
    // Away from the buttons the base class decides.
    if (help.isEmpty()) return QStyledItemDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(), help, view);
    return true;
}

// Qt declares this const, so the field and its row are mutable, and emitting the delegate's
// signals needs the cast.
QWidget* CaptionScriptDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    auto* field = new ScriptField(parent);
    field->setFont(fontOf(index.row()));
    field_ = field;
    fieldRow_ = index;
    auto* self = const_cast<CaptionScriptDelegate*>(this);
    // Makes the view call setModelData. No closeEditor goes with it, so submitting does not by
    // itself close the field here.
    connect(field, &ScriptField::submitted, self, [self, field] { emit self->commitData(field); });
    // The row follows the field's lines: new text, or the same text laid out at a new width.
    const auto refit = [self, row = QPersistentModelIndex(index)] {
        if (row.isValid()) emit self->sizeHintChanged(row);
    };
    connect(field, &QPlainTextEdit::textChanged, self, refit);
    connect(field, &ScriptField::resized, self, refit);
    return field;
}

void CaptionScriptDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* field = static_cast<ScriptField*>(editor);
    // While the user types, a change elsewhere does not overwrite the field.
    if (field->hasFocus()) return;
    const QString shown = index.data().toString();
    // Setting even the same text would reset the cursor and the undo history and emit textChanged,
    // so equal text is left alone.
    if (field->toPlainText() != shown) field->setPlainText(shown);
    QPalette colours = field->palette();
    colours.setColor(QPalette::Text, model_.row(index.row()).hidden() ? Theme::tertiary() : Theme::text());
    field->setPalette(colours);
    field->setFont(fontOf(index.row()));
}

void CaptionScriptDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    const auto* field = static_cast<ScriptField*>(editor);
    // A copy: the commit changes the project, and with it the model's rows.
    const CaptionScriptRow row = model_.row(index.row());
    row.commit(editor_, field->toPlainText().toStdString());
}

void CaptionScriptDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                 const QModelIndex&) const {
    // The field covers exactly the area the closed row's text is drawn in.
    editor->setGeometry(textArea(option.rect));
}

}  // namespace tarvi
