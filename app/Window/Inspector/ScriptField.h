#pragma once

#include <QPlainTextEdit>

namespace tarvi {

// The multi-line field of a caption row: Return hands the text over, Shift+Return starts a new
// text line (each text line is one caption piece).
class ScriptField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ScriptField(QWidget* parent = nullptr);

    // The height that shows every text line as laid out at the present width, wrapped ones
    // counted: the row holding the field grows to it, so the field never scrolls.
    int textHeight() const;

signals:
    void submitted();
    void resized();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace tarvi
