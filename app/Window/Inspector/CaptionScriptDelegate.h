#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

namespace tarvi {

class CaptionScriptModel;
class Editor;
class ScriptField;

// Draws and edits the captions tab's rows: the caption's text (bold when big, dim when hidden)
// with its "Big" and "Hidden" buttons at the right. A click on the text opens the row's field,
// which commits on Return and when it loses the focus.
class CaptionScriptDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CaptionScriptDelegate(Editor& editor, const CaptionScriptModel& model, QAbstractItemView& view);

    // Where a row's two buttons lie.
    static QRect bigButton(const QRect& row);
    static QRect hiddenButton(const QRect& row);
    // Where a row's text lies.
    static QRect textArea(const QRect& row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    // The help texts of the two buttons.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    QFont fontOf(int row) const;

    Editor& editor_;
    const CaptionScriptModel& model_;
    QAbstractItemView& view_;
    // The one open field and its row.
    mutable QPointer<ScriptField> field_;
    mutable QPersistentModelIndex fieldRow_;
};

}  // namespace tarvi
