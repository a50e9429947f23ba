#pragma once

#include <QColor>
#include <QWidget>

namespace tarvi {

// Stands in a pane whose view is not built yet: the pane's colour with its name faintly in the
// middle, so that the window shows its real frame.
class PanePlaceholder : public QWidget {
    Q_OBJECT
public:
    PanePlaceholder(const QString& name, QColor fill, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    QColor fill_;
};

}  // namespace tarvi
