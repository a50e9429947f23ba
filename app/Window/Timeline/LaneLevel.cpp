/*
 * Shows one lane's level in the open video's mix and sets it. While the slider is dragged the
 * value lives in `shown_`, and only the slider and the tooltip follow it; the end of the edit
 * hands it to the mix through the editor. Both editor signals lead to refresh(), which reads the
 * level again, so the dragged value is the only level kept here.
 */
#include "app/Window/Timeline/LaneLevel.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Window/Controls/ThinSlider.h"
#include "core/Format/Mix.h"

namespace tarvi {

const Mix* openMix(const Editor& editor) {
    const Video* video = editor.video();
    if (!video || !video->look || !video->look->mix) return nullptr;
    return &*video->look->mix;
}

QString laneName(Monitoring::Lane lane) {
    const std::string_view name = Monitoring::name(lane);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

LaneLevel::LaneLevel(Editor& editor, Monitoring::Lane lane, QWidget* parent)
    : QWidget(parent), editor_(editor), lane_(lane) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    slider_ = new ThinSlider({[this] { return value(); },
                                   [this](const double& dragged) {
                                       shown_ = dragged;
                                       refresh();
                                   }},
                                  {0, 1}, [this](bool editing) { edited(editing); });
    slider_->setFixedWidth(sliderWidth);
    layout->addWidget(slider_);
    setFixedWidth(sliderWidth);
    for (const auto signal : {&Editor::projectChanged, &Editor::openVideoChanged})
        connect(&editor_, signal, this, &LaneLevel::refresh);
    refresh();
}

double LaneLevel::level() const {
    const Mix* mix = openMix(editor_);
    return mix ? mix->level(lane_) : 1.0;
}

QString LaneLevel::help(Monitoring::Lane lane, double value) {
    // Levels from a hand-edited file may be anything; the slider never goes beyond 0…1.
    const double percent = std::isfinite(value) ? std::clamp(value, -1e6, 1e6) * 100 : 0;
    return laneName(lane) + QStringLiteral(" level: ") +
           QString::number(std::lround(percent)) + QLatin1Char('%');
}

void LaneLevel::edited(bool editing) {
    if (editing || !shown_) return;
    const double chosen = *shown_;
    // Cleared before setMix, so that a refresh set off by the change reads the mix rather than the
    // finished drag.
    shown_.reset();
    editor_.setMix([&](Mix& mix) { mix.set(lane_, chosen); });
    refresh();
}

void LaneLevel::refresh() {
    setToolTip(help(lane_, value()));
    slider_->update();
}

}  // namespace tarvi
