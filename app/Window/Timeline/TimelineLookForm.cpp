#include "app/Window/Timeline/TimelineLookForm.h"

#include <cmath>
#include <functional>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "app/Editor/Preferences.h"
#include "app/Window/Controls/ThinSlider.h"
#include "app/Window/Theme.h"
#include "app/Window/Timeline/TimelineLook.h"
#include "platform/text/NumberText.h"

namespace tarvi {

namespace {

constexpr int formWidth = 300;
constexpr int inset = 14;
constexpr int wideText = 46;
constexpr int narrowText = 40;
constexpr double shortestBand = 8;

QString whole(double value) { return QString::fromStdString(NumberText::fixed(std::trunc(value), 0)); }

QLabel* valueText(int width, const QColor& colour) {
    auto* text = new QLabel;
    text->setFixedWidth(width);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = Theme::font();
    font.setStyleHint(QFont::Monospace);
    text->setFont(font);
    QPalette colours = text->palette();
    colours.setColor(QPalette::WindowText, colour);
    text->setPalette(colours);
    return text;
}

}  // namespace

double TimelineLookForm::bandHeight(double dragged) { return dragged < shortestBand ? 0 : std::round(dragged); }

QString TimelineLookForm::bandText(double stored) {
    return stored == 0 ? QStringLiteral("Hidden") : whole(stored) + QStringLiteral(" pt");
}

double TimelineLookForm::snapReach(double dragged) { return std::round(dragged); }

QString TimelineLookForm::snapText(double stored) { return whole(stored) + QStringLiteral(" pt"); }

QString TimelineLookForm::quietText(double stored) {
    return QString::fromStdString(NumberText::formatted("%.1f s", stored));
}

TimelineLookForm::TimelineLookForm(Preferences& preferences, QWidget* parent)
    : QWidget(parent), preferences_(preferences) {
    setFixedWidth(formWidth);
    setFont(Theme::font());
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(inset, inset, inset, inset);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);

    const auto number = [this](const char* key, double unset) {
        return [this, key, unset] { return preferences_.number(key).value_or(unset); };
    };
    const TimelineLook unset;
    const auto toggle = [&](const QString& title, const char* key, bool fallback) {
        auto* box = new QCheckBox(title);
        box->setChecked(preferences_.boolean(key).value_or(fallback));
        connect(box, &QCheckBox::toggled, this, [this, key](bool on) { preferences_.set(key, on); });
        grid->addWidget(box, grid->rowCount(), 1);
        return box;
    };
    // A row of a label, a slider filling the rest and its value text; gives the row's widgets.
    const auto sliderRow = [&](const QString& title, const char* key, double fallback, ClosedRange range,
                               std::function<double(double)> stored, QLabel* text) {
        auto* label = new QLabel(title);
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* slider = new ThinSlider(
            Binding<double>{number(key, fallback),
                            [this, key, stored = std::move(stored)](const double& value) {
                                preferences_.set(key, stored(value));
                            }},
            range);
        line->addWidget(slider, 1, Qt::AlignVCenter);
        line->addWidget(text, 0, Qt::AlignVCenter);
        const int at = grid->rowCount();
        grid->addWidget(label, at, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(row, at, 1);
        return std::pair<QWidget*, QWidget*>{label, row};
    };

    names_ = toggle(QStringLiteral("Names"), TimelineLook::namesKey, unset.names);
    filmstripText_ = valueText(wideText, Theme::secondary());
    sliderRow(QStringLiteral("Filmstrip"), TimelineLook::filmstripKey, unset.filmstrip, {0, 160}, &bandHeight,
              filmstripText_);
    waveformText_ = valueText(wideText, Theme::secondary());
    sliderRow(QStringLiteral("Waveform"), TimelineLook::waveformKey, unset.waveform, {0, 100}, &bandHeight,
              waveformText_);
    quiet_ = toggle(QStringLiteral("Quiet Stretches"), TimelineLook::quietKey, unset.quiet);
    quiet_->setToolTip(QStringLiteral("Stretches where nobody speaks, dimmed: where a jump cut might go"));
    quietLeastText_ = valueText(narrowText, Theme::text());
    std::tie(quietLeastLabel_, quietLeastRow_) =
        sliderRow(QStringLiteral("Longer Than"), TimelineLook::quietLeastKey, unset.quietLeast, {0.5, 6},
                  [](double dragged) { return dragged; }, quietLeastText_);
    snapText_ = valueText(wideText, Theme::secondary());
    const auto [snapLabel, snapRow] = sliderRow(QStringLiteral("Snap Within"), TimelineLook::snapReachKey,
                                                unset.snapReach, {2, 24}, &snapReach, snapText_);
    const QString snapHelp =
        QStringLiteral("How near a drag comes to an edit, a shot, a caption or the playhead before it snaps to it");
    snapLabel->setToolTip(snapHelp);
    snapRow->setToolTip(snapHelp);

    connect(&preferences_, &Preferences::changed, this, &TimelineLookForm::follow);
    refresh();
}

void TimelineLookForm::follow(const QString& key) {
    for (const char* own : {TimelineLook::namesKey, TimelineLook::filmstripKey, TimelineLook::waveformKey,
                            TimelineLook::quietKey, TimelineLook::quietLeastKey, TimelineLook::snapReachKey})
        if (key == QLatin1String(own)) return refresh();
}

void TimelineLookForm::refresh() {
    const TimelineLook look = TimelineLook::current(preferences_);
    const QSignalBlocker holdNames(names_);
    const QSignalBlocker holdQuiet(quiet_);
    names_->setChecked(look.names);
    quiet_->setChecked(look.quiet);
    filmstripText_->setText(bandText(look.filmstrip));
    waveformText_->setText(bandText(look.waveform));
    quietLeastText_->setText(quietText(look.quietLeast));
    snapText_->setText(snapText(look.snapReach));
    quietLeastLabel_->setVisible(look.quiet);
    quietLeastRow_->setVisible(look.quiet);
    for (auto* slider : findChildren<ThinSlider*>()) slider->update();
}

}  // namespace tarvi
