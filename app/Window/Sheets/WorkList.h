#pragma once

#include <optional>
#include <vector>

#include <QDateTime>
#include <QFrame>
#include <QLocale>
#include <QTimeZone>

#include "core/AI/Activity.h"

class QVBoxLayout;

namespace tarvi {

class Editor;

// The popover under the work button: the running job with its Stop button, then the twelve
// newest entries of the project's activity log, each with its outcome, engine, start and cost.
// The log is read afresh when the list opens and whenever the job's label changes while it is
// open; it is not watched otherwise. Main thread only.
class WorkList : public QFrame {
    Q_OBJECT
public:
    static constexpr std::size_t kShown = 12;
    static constexpr int kWidth = 320;

    explicit WorkList(Editor& editor, QWidget* parent = nullptr);

    // Reads the log and builds the list again.
    void refresh();

    // "$0.012", or "Free" without a cost.
    static QString costText(const std::optional<double>& cost);
    // The engine, when known, and the start, joined by " · ".
    static QString detailText(const Activity& entry, const QLocale& locale = QLocale::system(),
                              const QTimeZone& zone = QTimeZone::systemTimeZone());
    // The state's symbol and whether it is drawn in the warning colour.
    struct Mark {
        const char* symbol;
        bool warning;
    };
    static Mark markOf(const std::string& state);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void clear();
    QWidget* row(const Activity& entry) const;

    Editor& editor_;
    QVBoxLayout* stack_;
};

}  // namespace tarvi
