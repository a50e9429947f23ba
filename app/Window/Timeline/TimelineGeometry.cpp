#include "app/Window/Timeline/TimelineGeometry.h"

#include <algorithm>
#include <cmath>

#include "core/Editing/Snapping.h"

namespace tarvi {

namespace {

struct Row {
    TimelineRow row;
    const char* name;
    double gap;
    std::optional<Monitoring::Lane> lane;
};

// The rows below the ruler in track order.
constexpr Row trackRows[] = {
    {TimelineRow::shots, "Shots", 0, std::nullopt},
    {TimelineRow::layers, "Overlays", 0, std::nullopt},
    {TimelineRow::picture, "Video", 0, Monitoring::Lane::video},
    {TimelineRow::captions, "Captions", 0, std::nullopt},
    {TimelineRow::overlays, "Playbooks", TimelineGeometry::rowGap, Monitoring::Lane::overlays},
    {TimelineRow::sounds, "Sounds", TimelineGeometry::rowGap, Monitoring::Lane::sounds},
    {TimelineRow::music, "Music", TimelineGeometry::rowGap, Monitoring::Lane::music},
};

}  // namespace

double TimelineGeometry::scale(double length) const {
    if (frozen) return *frozen;
    const double fit = std::min((width - fitMargin) / std::max(length, shortestFit), widestFit);
    return fit * zoom;
}

double TimelineGeometry::contentWidth(double scale, double length) const {
    const double content = std::max(width, scale * length + tail);
    return std::isfinite(content) ? content : width;
}

double TimelineGeometry::x(const std::vector<double>& edits, std::size_t index, double scale) {
    return index < edits.size() ? scale * edits[index] : 0;
}

double TimelineGeometry::pictureHeight() const {
    return std::max((look.names ? TimelineLook::nameHeight : 0) + look.filmstrip + look.waveform,
                    TimelineLook::nameHeight);
}

double TimelineGeometry::layersHeight() const { return std::max(headers ? laneHeight : 0, layered); }

std::vector<TimelineGeometry::Band> TimelineGeometry::rows() const {
    std::vector<Band> bands;
    double y = rulerHeight;
    for (const Row& row : trackRows) {
        double tall = 0;
        bool shown = true;
        switch (row.row) {
            case TimelineRow::shots: tall = shotsHeight; break;
            case TimelineRow::layers: tall = layersHeight(); shown = tall > 0; break;
            case TimelineRow::picture: tall = pictureHeight(); break;
            case TimelineRow::captions: tall = captionsHeight; break;
            case TimelineRow::overlays: tall = laneHeight; shown = headers || overlays; break;
            case TimelineRow::sounds: tall = laneHeight; shown = headers || sounds; break;
            case TimelineRow::music: tall = laneHeight; shown = headers || music; break;
        }
        if (!shown) continue;
        const double top = y + row.gap;
        bands.push_back({row.row, top, top + tall});
        y = top + tall;
    }
    return bands;
}

std::vector<TimelineGeometry::HeaderRow> TimelineGeometry::headerRows() const {
    std::vector<HeaderRow> headers;
    for (const Band& band : rows()) {
        const Row& row = *std::ranges::find(trackRows, band.row, &Row::row);
        headers.push_back({row.name, band.bottom - band.top, row.gap, row.lane});
    }
    return headers;
}

std::optional<TimelineRow> TimelineGeometry::rowAt(double y) const {
    for (const Band& band : rows())
        if (y >= band.top && y < band.bottom) return band.row;
    return std::nullopt;
}

double TimelineGeometry::height() const {
    const std::vector<Band> bands = rows();
    return bands.empty() ? rulerHeight : bands.back().bottom;
}

bool TimelineGeometry::usable(double scale) { return std::isfinite(scale) && scale > 0; }

std::optional<double> TimelineGeometry::time(double x, double scale) {
    if (!usable(scale) || !std::isfinite(x)) return std::nullopt;
    return x / scale;
}

std::optional<double> TimelineGeometry::position(double time, double scale) {
    if (!usable(scale) || !std::isfinite(time)) return std::nullopt;
    const double x = time * scale;
    if (!std::isfinite(x)) return std::nullopt;
    return x;
}

std::optional<double> TimelineGeometry::follow(double x, double offset, double width) {
    if (!std::isfinite(x)) return std::nullopt;
    if (x > offset + width - followMargin || x < offset) return std::max(x - followMargin, 0.0);
    return std::nullopt;
}

double TimelineGeometry::snappedShift(double start, double end, double shift,
                                      const std::function<double(double)>& snap) {
    return Snapping::shift(start, end, shift, snap);
}

}  // namespace tarvi
