#pragma once

#include <QWidget>

#include "app/Window/Sheets/Dashboard.h"

class QAbstractButton;

namespace tarvi {

class Editor;

// The toolbar's trailing end: the preview volume, Export (enabled while the open video has cuts)
// and the switches of the sidebar and the inspector. The keys named in the help texts belong to
// the main menu. Main thread only.
class Trailing : public QWidget {
    Q_OBJECT
public:
    Trailing(Editor& editor, const Dashboard::Actions& actions, QWidget* parent = nullptr);

    QAbstractButton& exportButton() const { return *export_; }

private:
    void follow();

    Editor& editor_;
    QAbstractButton* export_;
};

}  // namespace tarvi
