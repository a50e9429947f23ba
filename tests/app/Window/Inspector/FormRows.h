#pragma once

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QWidget>

#include "app/Window/Inspector/SliderRow.h"

namespace tarvi {

// The field of the first inspector form row labelled `label` among the view's forms; null when
// there is none or the row is hidden.
inline QWidget* formField(const QWidget& view, const QString& label) {
    for (const QFormLayout* form : view.findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            const auto* name = form->itemAt(row, QFormLayout::LabelRole);
            const auto* field = form->itemAt(row, QFormLayout::FieldRole);
            if (!name || !field) continue;
            const auto* text = qobject_cast<QLabel*>(name->widget());
            if (text && text->text() == label) return form->isRowVisible(row) ? field->widget() : nullptr;
        }
    }
    return nullptr;
}

// The row's control of the type: its field, or the first such control inside it.
template <typename Control>
Control* formControl(const QWidget& view, const QString& label) {
    QWidget* field = formField(view, label);
    if (!field) return nullptr;
    if (auto* control = qobject_cast<Control*>(field)) return control;
    return field->findChild<Control*>();
}

// Picks the entry labelled `entry` as the user would.
inline void choose(QComboBox& box, const QString& entry) {
    const int index = box.findText(entry);
    box.setCurrentIndex(index);
    emit box.activated(index);
}

}  // namespace tarvi
