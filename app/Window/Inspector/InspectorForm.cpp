/*
 * Makes the labels and form layouts that give the inspectors one look. Text is shortened to a
 * bounded start before a label gets it, then dress sets font and colour, so callers need only
 * choose between a wrapping text and a one-line value.
 */
#include "app/Window/Inspector/InspectorForm.h"

#include <QFormLayout>
#include <QLabel>

#include "app/Window/Controls/ShapedText.h"
#include "app/Window/Inspector/FormValue.h"
#include "app/Window/Theme.h"

namespace tarvi {
namespace {

// The label in the font and text colour given.
void dress(QLabel& label, const QColor& colour, const QFont& font) {
    label.setFont(font);
    // Works on a copy of the label's palette, so its other colours stay. WindowText is the role a
    // label draws its text with, and FormValue reads it too.
    QPalette colours = label.palette();
    colours.setColor(QPalette::WindowText, colour);
    label.setPalette(colours);
}

}  // namespace

QLabel* themedText(const QString& text, const QColor& colour, const QFont& font) {
    auto* label = new QLabel(ShapedText::prefix(text, ShapedText::wrappedCharacters));
    label->setWordWrap(true);
    dress(*label, colour, font);
    return label;
}

QFormLayout* inspectorForm(QWidget& owner) {
    // Made with the owner as parent, the layout is installed on it and belongs to it; the owner
    // must not have a layout yet.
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
    // Only the start of a text of megabytes is laid out; every real value shows whole.
    auto* label = new FormValue(ShapedText::prefix(text));
    dress(*label, Theme::text(), Theme::font());
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

const QFont& semiboldFont() {
    // Built at the first call and shared from then on, so the theme's font is read once and the
    // returned reference stays valid.
    static const QFont font = [] {
        QFont semibold = Theme::font();
        semibold.setWeight(QFont::DemiBold);
        return semibold;
    }();
    return font;
}

QLabel* secondaryText(const QString& text) { return themedText(text, Theme::secondary(), Theme::font()); }

}  // namespace tarvi
