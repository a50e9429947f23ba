#pragma once

#include <QAbstractButton>

namespace tarvi {

class Editor;

// The switch at the right end of the source viewer's header that turns the framing boxes on
// and off. It only flips the editor's framing switch; it is dimmed and takes no clicks while the
// source player has nothing loaded, still showing the switch's state.
class FramingButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit FramingButton(Editor& editor, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    Editor& editor_;
};

}  // namespace tarvi
