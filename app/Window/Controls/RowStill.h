#pragma once

#include <QImage>
#include <QWidget>

#include <QCoro/QCoroTask>
#include <cstdint>
#include <optional>

#include "platform/system/Uuid.h"

namespace tarvi {

class Editor;

// The small still at the head of a list row: a 56 × 32 picture of a source at one moment,
// cropped to fill and rounded, made in the background from the source's still cache and shown
// over the raised colour until it arrives. A new moment keeps the old picture until the new one
// is in. Main thread only.
class RowStill : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize stillSize{56, 32};

    RowStill(Editor& editor, const Uuid& source, double at, QWidget* parent = nullptr);

    // Shows another moment; the same source and whole second loads nothing.
    void setMoment(const Uuid& source, double at);
    const QImage& still() const { return still_; }

signals:
    // A load ended and its result is shown.
    void loaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> load(std::uint64_t run, Uuid source, std::optional<std::int64_t> second);

    Editor& editor_;
    Uuid source_;
    std::optional<std::int64_t> second_;
    std::uint64_t run_ = 0;
    QImage still_;
};

}  // namespace tarvi
