/*
 * Runs coroutine jobs one at a time per queue and counts them across the process. run() and
 * queue() both lead to start(), which launches perform(). When a job ends, perform() starts the
 * next waiting one itself or, with none left, calls finished(), which may invoke the quit
 * function.
 */
#include "app/Editor/Work.h"

#include <QGuiApplication>
#include <QWindow>

#include "app/Editor/UiPort.h"

namespace tarvi {

namespace {
std::function<void()>& whenAllDone() {
    static std::function<void()> quit;
    return quit;
}
}  // namespace

int Work::running_ = 0;

Work::Work(UiPort& ui, QObject* parent) : QObject(parent), ui_(ui) {}

void Work::setWhenAllDone(std::function<void()> quit) { whenAllDone() = std::move(quit); }

void Work::run(const QString& label, Body body) {
    if (busy_) {
        ui_.beep();
        return;
    }
    start(label, std::move(body));
}

void Work::queue(const QString& label, Body body) {
    if (!busy_) {
        start(label, std::move(body));
        return;
    }
    waiting_.push_back({label, std::move(body)});
    emit waitingChanged();
}

void Work::stop() {
    // The queue is emptied before the stop is requested, so that the running job, on ending, finds
    // no successor to start.
    if (!waiting_.empty()) {
        waiting_.clear();
        emit waitingChanged();
    }
    if (busy_) stop_.request_stop();
}

void Work::setLabel(std::optional<QString> label) {
    if (label == label_) return;
    label_ = std::move(label);
    emit labelChanged();
}

void Work::start(const QString& label, Body body) {
    setLabel(label);
    ++running_;
    busy_ = true;
    // A stop request cannot be withdrawn, so each job gets a new source; with the old one, a job
    // started after stop() would begin already stopped.
    stop_ = std::stop_source();
    // Runs on by itself; the queue is held weakly so that a job outlives its window.
    perform(QPointer<Work>(this), std::move(body), stop_.get_token());
}

QCoro::Task<> Work::perform(QPointer<Work> self, Body body, std::stop_token stop) {
    const Relabel relabel = [self](const QString& label) {
        if (self) self->setLabel(label);
    };
    try {
        co_await body(relabel, stop);
    } catch (...) {
        // The body reports its own failures; the queue only needs to know it ended.
    }
    if (self) {
        self->setLabel(std::nullopt);
        self->busy_ = false;
    }
    // Outside the check on self, because the count spans the process: a job that outlives its
    // queue must still be counted out, or finished() would never see 0.
    --running_;
    if (self && !self->waiting_.empty()) {
        // Taken off the queue before the signal, so that listeners see the list without the job
        // about to start.
        Waiting next = std::move(self->waiting_.front());
        self->waiting_.pop_front();
        emit self->waitingChanged();
        self->start(next.label, std::move(next.body));
        co_return;
    }
    finished();
}

void Work::finished() {
    if (running_ != 0 || !whenAllDone()) return;
    // A visible window keeps the application going; the last job to end after the windows are gone
    // gets past this loop.
    for (const QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible()) return;
    whenAllDone()();
}

}  // namespace tarvi
