#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;

namespace tarvi {

class Preferences;

// The form that edits the timeline's look settings: names, the heights of the still and waveform
// bands, the dimming of quiet stretches and the snapping distance. Every change is stored in the
// user defaults at once, also while a slider is being dragged; the form keeps nothing itself and
// follows changes made elsewhere. 300 points wide. Main thread only.
class TimelineLookForm : public QWidget {
    Q_OBJECT
public:
    explicit TimelineLookForm(Preferences& preferences, QWidget* parent = nullptr);

    // What a slider stores for a dragged value, and the text shown for a stored one.

    // Filmstrip and waveform heights: 0 below 8, else the nearest whole number.
    static double bandHeight(double dragged);
    // "Hidden" for 0, else the whole points, as "40 pt".
    static QString bandText(double stored);
    // The snapping distance: the nearest whole number, halves away from zero.
    static double snapReach(double dragged);
    static QString snapText(double stored);
    // "Longer Than" keeps what is dragged and shows one decimal, as "2.0 s".
    static QString quietText(double stored);

private:
    void follow(const QString& key);
    void refresh();

    Preferences& preferences_;
    QCheckBox* names_ = nullptr;
    QCheckBox* quiet_ = nullptr;
    QLabel* filmstripText_ = nullptr;
    QLabel* waveformText_ = nullptr;
    QLabel* quietLeastText_ = nullptr;
    QLabel* snapText_ = nullptr;
    QWidget* quietLeastLabel_ = nullptr;
    QWidget* quietLeastRow_ = nullptr;
};

}  // namespace tarvi
