#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "app/Window/Controls/Binding.h"
#include "app/Window/Controls/ClosedRange.h"

class QLineEdit;

namespace tarvi {

// A small 52 × 18 number field. Dragged sideways it sets the value it had when the drag began
// plus the distance moved times `step`, held to `range`; clicked, it becomes a text field in which
// a number can be typed (always with a point as the decimal separator, whatever the locale),
// taken on Return or when the field loses the focus. Tab reaches it, and Return or Enter there
// opens the text field as a click does; the keys come back to it when the entry is taken. The
// value is shown with `format`, a printf-style format such as "%.2f". The using view hears
// `editing(true)` before the writes of one drag or one typed entry and `editing(false)` after
// them; an entry that is not a number reports nothing.
class DraggedNumber : public QWidget {
    Q_OBJECT
public:
    DraggedNumber(Binding<double> value, ClosedRange range, double step, QString format, std::function<void(bool)> editing,
                  QWidget* parent = nullptr);

    // The value as shown at rest.
    QString shownText() const;
    void setRange(ClosedRange range, double step, QString format);
    bool typing() const { return typing_; }
    // The text field shown while typing.
    QLineEdit* field() const { return field_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void startTyping();
    void commit();
    void endDrag();
    void report(bool editing) const;

    Binding<double> value_;
    ClosedRange range_;
    double step_;
    QString format_;
    std::function<void(bool)> editing_;
    std::optional<QPointF> pressedAt_;  // where the left button went down, until it comes up
    std::optional<double> from_;        // the value when the drag in progress began
    bool typing_ = false;
    QLineEdit* field_;
};

}  // namespace tarvi
