#pragma once

#include <functional>

#include <QWidget>

namespace tarvi {

// A page with nothing to list: one short line in the secondary colour and, under it, the button
// that makes something to list, centred in the pane. Main thread only.
class EmptyPage : public QWidget {
    Q_OBJECT

public:
    EmptyPage(const QString& line, const QString& button, std::function<void()> action, bool small = false,
              QWidget* parent = nullptr);
};

}  // namespace tarvi
