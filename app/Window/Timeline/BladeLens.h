#pragma once

#include <cstdint>
#include <optional>

#include <QCoro/QCoroTask>
#include <QImage>
#include <QWidget>

#include "platform/system/Uuid.h"

namespace tarvi {

class Editor;

// The small still under the blade line: the source frame a blade click would split at, with its
// source time, shown just below the picture row while the blade tool hovers and skimming is off.
// It shows the still of the whole second under the blade, fetched again whenever the time enters
// another tenth of a second; the still on show stays until the next one arrives. It takes no
// pointer events. Main thread only.
class BladeLens : public QWidget {
    Q_OBJECT
public:
    static constexpr int lensWidth = 176;
    static constexpr int lensHeight = 99;
    // How far below the picture row the lens's top lies.
    static constexpr double below = 4;

    BladeLens(Editor& editor, const Uuid& source, double time, QWidget* parent = nullptr);

    // Shows another source time.
    void setPlace(const Uuid& source, double time);
    const Uuid& source() const { return source_; }
    double time() const { return time_; }
    const QImage& still() const { return still_; }
    // The label: the source time as "m:ss.cc".
    QString label() const;

    // Where the lens's left edge stands from the left of the visible track: centred on the blade,
    // held inside the visible part when there is room, never left of it.
    static double left(double bladeX, double offset, double visibleWidth);

signals:
    // A fetch ended and its result is shown.
    void fetched();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> fetch(std::uint64_t run, Uuid source, double time);

    Editor& editor_;
    Uuid source_;
    double time_ = 0;
    // The whole tenths of a second of the time last fetched.
    std::optional<double> tenth_;
    std::uint64_t run_ = 0;
    QImage still_;
};

}  // namespace tarvi
