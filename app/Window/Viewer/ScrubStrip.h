#pragma once

#include <QImage>
#include <QWidget>

#include <QCoro/QCoroTask>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/Format/TimeRange.h"
#include "core/Intake/Filmstrip.h"
#include "platform/system/Uuid.h"

namespace tarvi {

class Editor;

// A strip 34 high showing a span of its creator's time axis as a row of 16:9 stills with the
// footage's loudness drawn over their lower half. It knows nothing of clips or videos: a locate
// function turns a time of the span into a source and a time of it. It takes no pointer input;
// its creator lays marks and gestures over it.
//
// Stills already in memory show at once; the others are made one at a time, left to right, on a
// worker. A run is keyed by what every cell locates (source, whole second, whether its file is
// missing): any change of that key starts a new run, and a superseded run stores nothing. The
// cells and bars are drawn once into a kept picture, so a repaint of a small part (a moving
// playhead above) only copies it. Main thread only.
class ScrubStrip : public QWidget {
    Q_OBJECT
public:
    struct Place {
        Uuid source;
        double time = 0;
    };
    using Locate = std::function<std::optional<Place>(double)>;

    static constexpr int stripHeight = 34;

    ScrubStrip(Editor& editor, Locate locate, QWidget* parent = nullptr);

    // The stretch of the creator's axis shown from the left edge to the right.
    void setSpan(TimeRange span);
    TimeRange span() const { return span_; }
    // What the locate function gives may have changed: looked at again, reloading the cells
    // whose footage changed.
    void relocate();

    // How long a span is drawn: its length, at least 0.01 s.
    static double lengthOf(TimeRange span);
    // Where an x lies across a width, held to 0 … 1 (not a number, as with no width, is 0).
    static double fractionAt(double x, double width);

    // The number of cells at the present width, at least 1.
    int count() const;
    // The time of the span that cell i shows.
    double cellTime(int cell) const;
    // The still of each cell as drawn now (null: the raised colour).
    const std::vector<QImage>& stills() const { return stills_; }

signals:
    // A still made by a run was stored.
    void stillStored();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What a cell shows: the located source and whole second, and whether that file is missing.
    struct CellKey {
        std::optional<Uuid> source;
        std::int64_t second = 0;
        bool missing = false;
        bool operator==(const CellKey&) const = default;
    };
    struct Job {
        int cell = 0;
        std::shared_ptr<Filmstrip> strip;
        std::int64_t second = 0;
    };

    double length() const;
    std::vector<CellKey> keys() const;
    // Starts a run when what the cells locate differs from the run under way.
    void reload();
    QCoro::Task<> load(std::uint64_t run, std::vector<Job> jobs);
    void store(int cell, const Filmstrip::Still& still);
    void redraw();
    void draw();

    Editor& editor_;
    Locate locate_;
    TimeRange span_{0, 0};
    std::vector<CellKey> key_;
    std::uint64_t run_ = 0;
    std::vector<QImage> stills_;
    QImage drawn_;
    bool stale_ = true;
};

}  // namespace tarvi
