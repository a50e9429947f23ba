#pragma once

#include <QObject>
#include <QString>

namespace tarvi {

// The name a project window shows in its toolbar, written by the window and read by the toolbar.
// Only a different text is told.
class WindowTitle : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const QString& text() const { return text_; }
    void setText(const QString& text);

signals:
    void textChanged();

private:
    QString text_;
};

}  // namespace tarvi
