/*
 * Checks the activity button and its list, which joins two sources: the log in the project's
 * package and the jobs now running or waiting. Log tests write entries first and open the list
 * afterwards, since opening is when the log is read. Job tests use bodies that wait on a gate, so
 * each test decides when a job ends and can look at the button in between. Stopping empties the
 * queue at once, while the running job ends when its body returns.
 */
#include <gtest/gtest.h>

#include <deque>
#include <fstream>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/Support/EditorHarness.h"
#include "app/Support/Gate.h"
#include "app/Window/Sheets/WorkButton.h"
#include "app/Window/Sheets/WorkList.h"

namespace tarvi {
namespace {

// Entries get the same start time, so newest first has to come from their place in the log and not
// from their dates.
Activity entry(const std::string& title, std::string state = "done", std::optional<double> cost = std::nullopt) {
    Activity made;
    made.title = title;
    made.state = std::move(state);
    made.cost = cost;
    made.started = Date::fromUnix(1'797'000'000);
    return made;
}

class WorkButtonTest : public ::testing::Test {
protected:
    EditorHarness harness;
    Editor& editor = *harness.editor;
    WorkButton button{editor};
    // Holds the gates by pointer, so the address a job captured stays good when more are added.
    std::deque<std::unique_ptr<Gate>> gates;
    std::vector<QString> started;

    WorkButtonTest() { button.show(); }

    // A job that runs until its gate opens.
    Work::Body job(const QString& name) {
        gates.push_back(std::make_unique<Gate>());
        Gate* gate = gates.back().get();
        // Ignores the stop token, so a stop request alone does not end it. The name is noted
        // before the wait, which makes the started list show the jobs that began, finished or not.
        return [this, name, gate](Work::Relabel, std::stop_token) -> QCoro::Task<> {
            started.push_back(name);
            co_await gate->wait();
        };
    }
    // Finds a label by its exact text and returns null when there is none, so it serves to check
    // both that a text is shown and that it is not.
    QLabel* text(const QString& content) const {
        for (auto* label : button.list().findChildren<QLabel*>())
            if (label->text() == content) return label;
        return nullptr;
    }
};

TEST_F(WorkButtonTest, TheNewestTwelveAreListedNewestFirst) {
    // Reading before anything was logged gives an empty list and not an error.
    EXPECT_TRUE(Activity::newest(harness.package, WorkList::kShown).empty());
    for (int i = 1; i <= 30; ++i) Activity::log(entry("Run " + std::to_string(i)), harness.package);
    // A damaged line hides only itself.
    std::ofstream(harness.package / "activity.jsonl", std::ios::app) << "{not json\n";
    const auto listed = Activity::newest(harness.package, WorkList::kShown);
    // Of 30 runs the last 12 remain, which are 30 down to 19.
    ASSERT_EQ(listed.size(), 12u);
    EXPECT_EQ(listed.front().title, "Run 30");
    EXPECT_EQ(listed.back().title, "Run 19");
}

TEST_F(WorkButtonTest, TextsOfAnEntry) {
    // No cost and a cost of zero are different: the first reads as free, the second as a price.
    // Prices are cut to three decimals, so 0.0123 becomes $0.012.
    EXPECT_EQ(WorkList::costText(std::nullopt), "Free");
    EXPECT_EQ(WorkList::costText(0.0123), "$0.012");
    EXPECT_EQ(WorkList::costText(2.5), "$2.500");
    EXPECT_EQ(WorkList::costText(0), "$0.000");

    Activity run = entry("Describe");
    run.started = *Date::fromIso8601("2026-12-10T20:06:00Z");
    // Locale and time zone are passed in, so the expected text does not hang on the machine's
    // settings: 20:06 in UTC is 8:06 PM.
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    const QTimeZone utc = QTimeZone::utc();
    EXPECT_EQ(WorkList::detailText(run, american, utc), "Dec 10, 2026 at 8:06 PM");
    run.engine = "whisper";
    EXPECT_EQ(WorkList::detailText(run, american, utc), "whisper · Dec 10, 2026 at 8:06 PM");

    // A logged state other than done or stopped gets the triangle, even "running".
    const struct {
        const char* state;
        const char* symbol;
        bool warning;
    } marks[] = {{"done", "checkmark.circle", false},
                 {"stopped", "stop.circle", true},
                 {"failed", "exclamationmark.triangle", true},
                 {"running", "exclamationmark.triangle", true}};
    for (const auto& each : marks) {
        EXPECT_STREQ(WorkList::markOf(each.state).symbol, each.symbol) << each.state;
        EXPECT_EQ(WorkList::markOf(each.state).warning, each.warning) << each.state;
    }
}

TEST_F(WorkButtonTest, OpeningReadsTheProjectsLog) {
    for (int i = 1; i <= 30; ++i) Activity::log(entry("Run " + std::to_string(i)), harness.package);
    // Logged last, so it takes one of the 12 places. The other 11 go to runs 30 down to 20, which
    // gives 11 check marks and pushes run 19 out.
    Activity failed = entry("Describe Clips", "failed", 0.0123);
    failed.error = "The model did not answer.";
    Activity::log(failed, harness.package);

    EXPECT_FALSE(button.open());
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_TRUE(button.open());
    ASSERT_NE(text("Describe Clips"), nullptr);
    EXPECT_EQ(text("Describe Clips")->parentWidget()->toolTip(), "The model did not answer.");
    // The symbol labels are found by object name, since they are not told apart by text.
    EXPECT_NE(button.list().findChild<QLabel*>("exclamationmark.triangle"), nullptr);
    EXPECT_NE(text("$0.012"), nullptr);
    EXPECT_EQ(button.list().findChildren<QLabel*>("checkmark.circle").size(), 11);
    EXPECT_EQ(text("Run 19"), nullptr);
    EXPECT_EQ(text("Nothing has run in this project yet"), nullptr);

    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_FALSE(button.open());
}

TEST_F(WorkButtonTest, StopDropsTheWaitingJobsAndStopsTheRunningOne) {
    EXPECT_EQ(button.shownLabel(), "Activity");
    // The first job starts at once and holds the work until its gate opens, so the three queued
    // after it have to wait.
    editor.work().run("Transcribing", job("A"));
    for (const char* name : {"B", "C", "D"}) editor.work().queue(name, job(name));
    EXPECT_EQ(button.shownLabel(), "Transcribing");

    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_NE(text("Transcribing"), nullptr);
    EXPECT_NE(text("Nothing has run in this project yet"), nullptr);
    QPushButton* stop = button.list().findChild<QPushButton*>();
    ASSERT_NE(stop, nullptr);
    stop->click();
    EXPECT_TRUE(editor.work().waiting().empty());
    // Lets the first job return. If stopping had left the queue in place, the next job would start
    // here and add its name.
    gates.front()->open();
    EXPECT_EQ(started, std::vector<QString>{"A"});
    EXPECT_FALSE(editor.work().busy());
    EXPECT_EQ(button.shownLabel(), "Activity");
    // The running line went with the job.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A widget handed to deleteLater can still be found until its deletion event is handled, which
    // is why those events are sent first.
    EXPECT_EQ(button.list().findChild<QPushButton*>(), nullptr);
}

TEST_F(WorkButtonTest, ALongLabelIsCutShort) {
    editor.work().run(QString(80, u'w'), job("A"));
    EXPECT_TRUE(button.shownLabel().endsWith(u'…'));
    EXPECT_LE(button.fontMetrics().horizontalAdvance(button.shownLabel()), WorkButton::kLabelWidth);
    // Lets the job end before the fixture goes, as the gates are destroyed ahead of the harness.
    gates.front()->open();
}

}  // namespace
}  // namespace tarvi
