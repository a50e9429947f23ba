/*
 * Drives the job queue with coroutines that stop at gates, so each test decides when a job ends.
 * Opening a gate resumes its job on the spot, and the next waiting job starts within the same
 * call, which is why results are checked right after without waiting. The count of running jobs
 * and the step run when all are done are shared by all queues, so a test must leave neither
 * behind.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "app/Editor/Work.h"
#include "app/Support/FakeUiPort.h"
#include "app/Support/Gate.h"

namespace tarvi {
namespace {

class WorkTest : public testing::Test {
protected:
    FakeUiPort ui;
    Work work{ui};
    // Gates stand in the order job() was called, whether or not the job ever runs, so gates[1]
    // belongs to the second job made.
    std::deque<std::unique_ptr<Gate>> gates;
    std::vector<QString> started;
    std::vector<std::optional<QString>> labels;

    WorkTest() {
        QObject::connect(&work, &Work::labelChanged, [this] { labels.push_back(work.label()); });
    }

    // A job that runs until its gate opens, or until it is stopped and its gate opens.
    Work::Body job(const QString& name, bool stoppable = false) {
        gates.push_back(std::make_unique<Gate>());
        // The body captures the gate's own heap address, which stays the same as more gates are
        // added.
        Gate* gate = gates.back().get();
        return [this, name, gate, stoppable](Work::Relabel, std::stop_token stop) -> QCoro::Task<> {
            started.push_back(name);
            co_await gate->wait();
            if (stoppable && stop.stop_requested()) co_return;
        };
    }
};

TEST_F(WorkTest, JobsRunOneAfterAnotherUnderTheirLabels) {
    work.run("A", job("A"));
    work.queue("B", job("B"));
    work.queue("C", job("C"));
    // Only the job under way is counted, not the two that wait.
    EXPECT_EQ(Work::running(), 1);
    EXPECT_EQ(work.waiting().size(), 2u);
    gates[0]->open();
    gates[1]->open();
    gates[2]->open();
    EXPECT_EQ(started, (std::vector<QString>{"A", "B", "C"}));
    // The label is cleared between jobs, even when the next one is already waiting.
    EXPECT_EQ(labels, (std::vector<std::optional<QString>>{"A", std::nullopt, "B", std::nullopt, "C", std::nullopt}));
    EXPECT_FALSE(work.busy());
    EXPECT_EQ(Work::running(), 0);
}

TEST_F(WorkTest, RunWhileBusyBeepsAndChangesNothing) {
    work.run("A", job("A"));
    work.queue("B", job("B"));
    // Unlike queue(), run() refuses while a job is under way: X is dropped, not added to the
    // waiting ones, and its gate never needs opening.
    work.run("X", job("X"));
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(work.label(), "A");
    EXPECT_EQ(work.waiting().size(), 1u);
    gates[0]->open();
    gates[1]->open();
    EXPECT_EQ(started, (std::vector<QString>{"A", "B"}));
}

TEST_F(WorkTest, StopDropsTheWaitingAndStopsTheRunning) {
    work.run("A", job("A", true));
    work.queue("B", job("B"));
    // B is dropped at once, but stopping A is only a request: A ends when its gate opens and its
    // body sees the request.
    work.stop();
    EXPECT_TRUE(work.waiting().empty());
    gates[0]->open();
    EXPECT_EQ(started, std::vector<QString>{"A"});
    EXPECT_FALSE(work.busy());
}

TEST_F(WorkTest, RelabelAndAThrowingBodyStillEnd) {
    Gate gate;
    work.run("A", [&gate](Work::Relabel relabel, std::stop_token) -> QCoro::Task<> {
        relabel("A, half done");
        co_await gate.wait();
        // An exception leaving the body ends the job like a return does, so B starts and the
        // running count gets back to 0.
        throw std::runtime_error("failed");
    });
    // The body has already run up to its first wait inside run(), so the new label shows here.
    EXPECT_EQ(work.label(), "A, half done");
    work.queue("B", job("B"));
    gate.open();
    EXPECT_EQ(work.label(), "B");
    gates[0]->open();
    EXPECT_EQ(work.label(), std::nullopt);
    EXPECT_EQ(Work::running(), 0);
}

TEST_F(WorkTest, TheLastJobToEndWithNoWindowRunsTheQuitStep) {
    int quits = 0;
    Work::setWhenAllDone([&quits] { ++quits; });
    Work other(ui);
    work.run("A", job("A"));
    other.run("B", job("B"));
    gates[0]->open();
    EXPECT_EQ(quits, 0);  // B still runs
    gates[1]->open();
    EXPECT_EQ(quits, 1);
    // The step is static and captures a local counter by reference, so it must be cleared before
    // the counter goes out of scope.
    Work::setWhenAllDone({});
}

TEST_F(WorkTest, AJobOutlivesItsQueue) {
    auto owned = std::make_unique<Work>(ui);
    Gate gate;
    owned->run("A", [&gate](Work::Relabel relabel, std::stop_token) -> QCoro::Task<> {
        co_await gate.wait();
        relabel("too late");
    });
    // Destroying the queue does not cancel its running job, which still counts. The relabel it
    // makes afterwards has no queue to reach and must do nothing.
    owned.reset();
    EXPECT_EQ(Work::running(), 1);
    gate.open();
    EXPECT_EQ(Work::running(), 0);
}

}  // namespace
}  // namespace tarvi
