#pragma once

#include <QLabel>

namespace tarvi {

// The value of an inspector form row: one line of plain text, whole wherever the pane is wide
// enough for it; where it is not, cut at its end with an ellipsis, the whole text then shown as
// its tooltip. It asks for its whole width but accepts less, so a long value never widens the pane.
class FormValue : public QLabel {
    Q_OBJECT
public:
    explicit FormValue(const QString& text, QWidget* parent = nullptr);

    // The text as drawn at the present width.
    QString shownText() const;
    // Whether the present width cuts the text.
    bool cut() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

}  // namespace tarvi
