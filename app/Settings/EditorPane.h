#pragma once

#include <QWidget>

#include "app/Settings/CaptionFonts.h"

class QLabel;

namespace tarvi {

class Preferences;

// The settings' Editor tab: the caption font chain and how far a punch-in zooms ("punchZoom",
// 1.1 to 2.0 from the slider, 1.3 when unset). Main thread only.
class EditorPane : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize size{520, 300};
    static constexpr double standardPunch = 1.3;

    EditorPane(Preferences& preferences, CaptionFonts::Families installed, QWidget* parent = nullptr);

    // The punch-in zoom as the pane shows it: "×1.30".
    static QString punchText(double zoom);

private:
    double punch() const;
    void showPunch();

    Preferences& preferences_;
    QWidget* slider_ = nullptr;
    QLabel* punchValue_ = nullptr;
};

}  // namespace tarvi
