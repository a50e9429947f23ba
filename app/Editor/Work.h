#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stop_token>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

namespace tarvi {

class UiPort;

// A window's queue of long jobs: one runs at a time under a label the person sees; jobs that may
// wait line up behind it. Main thread only, the bodies included (they await workers themselves).
class Work : public QObject {
    Q_OBJECT

public:
    // Replaces the running job's label; does nothing once the queue is gone.
    using Relabel = std::function<void(const QString&)>;
    // A job. It watches the stop token and returns early when stopped. An exception it throws
    // ends the job like a return; bodies report their own failures.
    using Body = std::function<QCoro::Task<>(Relabel, std::stop_token)>;

    struct Waiting {
        QString label;
        Body body;
    };

    explicit Work(UiPort& ui, QObject* parent = nullptr);

    // For a job that must not wait: refused with a beep while another runs.
    void run(const QString& label, Body body);
    // For a job that may wait: starts now when idle, else after the jobs already waiting.
    void queue(const QString& label, Body body);
    // Stop Work: drops the waiting jobs, then stops the running one.
    void stop();

    const std::optional<QString>& label() const { return label_; }
    bool busy() const { return busy_; }
    const std::deque<Waiting>& waiting() const { return waiting_; }

    // Jobs running now in the whole process.
    static int running() { return running_; }
    // What the application does when a job ends with nothing of its queue following, no job
    // running anywhere and no window visible: the shell quits through it. Unset: nothing.
    static void setWhenAllDone(std::function<void()> quit);

signals:
    void labelChanged();
    void waitingChanged();

private:
    void start(const QString& label, Body body);
    void setLabel(std::optional<QString> label);
    static QCoro::Task<> perform(QPointer<Work> self, Body body, std::stop_token stop);
    static void finished();

    UiPort& ui_;
    std::optional<QString> label_;
    bool busy_ = false;
    std::stop_source stop_;
    std::deque<Waiting> waiting_;

    static int running_;
};

}  // namespace tarvi
