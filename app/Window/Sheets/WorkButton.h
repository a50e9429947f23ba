#pragma once

#include <QAbstractButton>
#include <QTimer>

namespace tarvi {

class Editor;
class WorkList;

// The toolbar's view of the window's work queue: a clock and "Activity" while idle, a turning
// indicator and the running job's label while a job runs. A click opens the work list below it;
// a click outside the list, or on the button again, closes it. Main thread only.
class WorkButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kLabelWidth = 200;

    explicit WorkButton(Editor& editor, QWidget* parent = nullptr);

    // Whether the work list is shown.
    bool open() const;
    WorkList& list() const { return *list_; }
    // The label as shown: the job's label, or "Activity", cut short to fit.
    QString shownLabel() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void flip();

    Editor& editor_;
    WorkList* list_;
    // Turns the indicator while a job runs.
    QTimer turning_;
    int turn_ = 0;
};

}  // namespace tarvi
