#include "app/Window/Inspector/InspectorForm.h"

#include <QFormLayout>
#include <QLabel>

#include "app/Window/Theme.h"

namespace tarvi {
namespace {

QLabel* coloured(const QString& text, const QColor& colour) {
    auto* label = new QLabel(text);
    label->setFont(Theme::font());
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    return label;
}

}  // namespace

QFormLayout* inspectorForm(QWidget& owner) {
    auto* form = new QFormLayout(&owner);
    form->setContentsMargins(12, 4, 12, 8);
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(4);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    owner.setFont(Theme::font());
    return form;
}

QLabel* formValue(const QString& text) {
    QLabel* label = coloured(text, Theme::text());
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel* secondaryText(const QString& text) { return coloured(text, Theme::secondary()); }

}  // namespace tarvi
