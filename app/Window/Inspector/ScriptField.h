#pragma once

#include <QPlainTextEdit>

namespace tarvi {

// The multi-line field of a caption row: Return hands the text over, Shift+Return starts a new
// text line (each text line is one caption piece).
class ScriptField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ScriptField(QWidget* parent = nullptr);

signals:
    void submitted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tarvi
