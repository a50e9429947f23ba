#pragma once

#include <optional>
#include <vector>

#include <QWidget>

#include "app/Window/Timeline/TimelineGeometry.h"

namespace tarvi {

class Editor;
class Preferences;

// The column of track headers at the timeline's left: under an empty strip level with the ruler,
// one header per row, level with it, holding the row's name and, for a row with a sound lane, a
// level slider (while the column is at least 124 points wide), a mute toggle "M" and a solo toggle
// "S". A lane row's name dims while its lane is not heard. A 6-point handle over the trailing edge
// drags the column's width, kept within 72…280 points in the user defaults for every window.
// Main thread only.
class TrackHeaders : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* widthKey = "trackHeaders.width";
    static constexpr double unsetWidth = 136;
    static constexpr double narrowest = 72;
    static constexpr double widest = 280;
    // A narrower column shows no level sliders.
    static constexpr double slidersFrom = 124;
    static constexpr double handleWidth = 6;

    TrackHeaders(Editor& editor, Preferences& preferences, QWidget* parent = nullptr);
    ~TrackHeaders() override;

    // The width the column is drawn at: the stored one held to 72…280, 136 when unset or not a
    // finite number.
    static double storedWidth(const Preferences& preferences);

    // The rows to head, top to bottom; the headers are made anew only when they differ.
    void setRows(std::vector<TimelineGeometry::HeaderRow> rows);
    const std::vector<TimelineGeometry::HeaderRow>& rows() const { return rows_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Header;
    class WidthHandle;

    // Whether the row's lane is heard under the solos and the open video's mutes; a row without
    // a lane counts as heard.
    bool heard(const TimelineGeometry::HeaderRow& row) const;
    void rebuild();
    void refresh();
    void resized();

    Editor& editor_;
    Preferences& preferences_;
    std::vector<TimelineGeometry::HeaderRow> rows_;
    std::vector<Header*> headers_;
    WidthHandle* handle_ = nullptr;
};

}  // namespace tarvi
