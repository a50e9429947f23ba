#include "app/Window/Inspector/InspectorForm.h"

#include <QFormLayout>
#include <QLabel>

#include "app/Window/Theme.h"

namespace tarvi {
QLabel* themedText(const QString& text, const QColor& colour, const QFont& font) {
    auto* label = new QLabel(text);
    label->setFont(font);
    label->setWordWrap(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    return label;
}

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
    QLabel* label = themedText(text, Theme::text(), Theme::font());
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

const QFont& semiboldFont() {
    static const QFont font = [] {
        QFont semibold = Theme::font();
        semibold.setWeight(QFont::DemiBold);
        return semibold;
    }();
    return font;
}

QLabel* secondaryText(const QString& text) { return themedText(text, Theme::secondary(), Theme::font()); }

}  // namespace tarvi
