#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

namespace tarvi {

// A line of text led by a symbol, both in one colour, as the settings panes use for states and
// warnings. A long text wraps under itself, never under the symbol.
class SymbolLabel : public QWidget {
    Q_OBJECT
public:
    SymbolLabel(QString symbol, const QString& text, const QColor& colour, const QFont& font, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    QColor colour_;
    QLabel* text_;
};

}  // namespace tarvi
