/*
 * Lays out two sections of a settings form: the caption fonts, handled by CaptionFonts itself, and
 * a slider with a readout for the punch zoom. The slider writes the preference, and showPunch
 * brings the readout and slider up to date when Preferences reports a change of it; the pane keeps
 * no zoom of its own.
 */
#include "app/Settings/EditorPane.h"

#include <QHBoxLayout>
#include <QLabel>

#include "app/Editor/Preferences.h"
#include "app/Window/Controls/ThinSlider.h"
#include "platform/text/NumberText.h"

namespace tarvi {

namespace {

const char* const punchZoomKey = "punchZoom";
constexpr ClosedRange punchRange{1.1, 2.0};
constexpr int valueWidth = 44;

}  // namespace

EditorPane::EditorPane(Preferences& preferences, CaptionFonts::Families installed, QWidget* parent)
    : QWidget(parent), preferences_(preferences) {
    SettingsForm* form = SettingsForm::filling(*this, size);
    form->addSection(QStringLiteral("Captions"), new CaptionFonts(preferences_, std::move(installed)));

    FormSection* shots = form->addSection(QStringLiteral("Shots"));
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    slider_ = new ThinSlider({[this] { return punch(); }, [this](const double& zoom) { preferences_.set(punchZoomKey, zoom); }},
                             punchRange);
    line->addWidget(slider_, 1, Qt::AlignVCenter);
    punchValue_ = new QLabel;
    QFont digits = SettingsForm::rowFont();
    digits.setFamily(QStringLiteral("monospace"));
    digits.setStyleHint(QFont::Monospace);
    punchValue_->setFont(digits);
    // The fixed width keeps the slider from changing length as the number changes.
    punchValue_->setFixedWidth(valueWidth);
    punchValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(punchValue_, 0, Qt::AlignVCenter);
    shots->addRow(QStringLiteral("Punch In"), content, QStringLiteral("How far Z punches in"), FormSection::Span::fill);

    connect(&preferences_, &Preferences::changed, this, [this](const QString& changed) {
        if (changed == QLatin1String(punchZoomKey)) showPunch();
    });
    // The readout is still empty here, and the connection above acts only on later changes.
    showPunch();
}

QString EditorPane::punchText(double zoom) {
    // Rounds to two decimals: 1.456 gives "×1.46".
    return QString::fromStdString(NumberText::formatted("×%.2f", zoom));
}

double EditorPane::punch() const { return preferences_.number(punchZoomKey).value_or(standardPunch); }

void EditorPane::showPunch() {
    punchValue_->setText(punchText(punch()));
    // The slider was given punch() as its source, so it gets a repaint and no value.
    slider_->update();
}

}  // namespace tarvi
