/*
 * Raises alerts one after another, each over a window of its own, and compares what they showed
 * with a table of expected texts. Each entry of the table starts its alert and returns a function
 * that waits for the answer to arrive. The answering object is set going before the alert is
 * opened, because some alerts hold their caller until a button is clicked. It notes what the alert
 * shows and then clicks, so the comparison is made after the alert was answered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QAction>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "app/App/MenuAction.h"
#include "app/App/MenuResponders.h"
#include "app/App/Updater.h"
#include "app/Support/DocumentHarness.h"
#include "app/Support/Person.h"
#include "app/Window/UnsavedChanges.h"
#include "app/Window/WindowUi.h"

namespace tarvi {
namespace {

// What the alert in front showed, read while it stood.
struct Shown {
    // Set with the other fields, so that an alert with empty texts can be told from no alert.
    bool seen = false;
    QString title;
    QString text;
    QString explanation;
    bool bold = false;
};

// Reads the alert in front once it shows and answers it with the button. Works from a timer, so
// that it also reaches an alert that runs its own loop until answered.
class Answerer {
public:
    explicit Answerer(QString button) : button_(std::move(button)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Nothing to answer yet: the timer keeps running and looks again 10 ms later.
            if (!box || !box->isVisible()) return;
            // Stopped before the click, which may run events of its own: a further tick would
            // overwrite what was read or answer another alert.
            timer_.stop();
            // The name Qt gives to the label with the main text. The message box tells its text
            // but not the label's font; were the label not found, `bold` would stay false and the
            // test would fail.
            const auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            shown.seen = true;
            shown.title = box->windowTitle();
            shown.text = box->text();
            shown.explanation = box->informativeText();
            shown.bold = text && text->font().bold();
            // Last, since the answer closes the box that was just read.
            Person::click(Person::button(*box, button_));
        });
        timer_.start(10);
    }

    Shown shown;

private:
    QString button_;
    QTimer timer_;
};

// Each way the application asks or tells something in an alert, started over a window; it
// returns what waits for the answer to have arrived.
struct AlertPath {
    const char* name;
    // An alert that holds its caller is already answered when this returns, so such entries return
    // a function that does nothing.
    std::function<std::function<void()>(QWidget& window)> open;
    QString question;
    QString explanation;
    // The button to click, by its text. Where there is a choice it is the one that declines.
    QString answer;
};

TEST(Alerts, EveryAlertShowsItsQuestionInBoldAsItsTextWithTheExplanationUnderItAndTheApplicationAsTitle) {
    DocumentHarness harness;
    // The controller as the application makes it: its errors as alerts.
    ProjectController controller(DocumentServices{
        .clock = harness.clock,
        .preferences = harness.preferences,
        .volume = harness.volume,
        .makePlayer = [&harness](const std::string&) { return std::make_shared<FakeMediaPlayer>(harness.clock); },
    });
    MenuResponders::Application application(controller, [] {});
    WindowUi ui;

    const AlertPath paths[] = {
        {"a paid run's confirmation",
         [&ui](QWidget& window) -> std::function<void()> {
             ui.attach(&window, {});
             // The task can only be moved, while std::function needs a target that can be copied,
             // hence the shared pointer.
             auto asking = std::make_shared<QCoro::Task<bool>>(
                 ui.confirm({.title = QStringLiteral("Describe C01?"),
                             .message = QStringLiteral("About $0.02, from your OpenRouter key, on a/model."),
                             .action = QStringLiteral("Describe")}));
             // Cancel makes the task give false. The task is moved out here, so this function can
             // be called only once.
             return [asking] { EXPECT_FALSE(QCoro::waitFor(std::move(*asking))); };
         },
         QStringLiteral("Describe C01?"), QStringLiteral("About $0.02, from your OpenRouter key, on a/model."),
         QStringLiteral("Cancel")},
        {"a document's error",
         [&controller](QWidget&) -> std::function<void()> {
             controller.presentError(QStringLiteral("“a/b” cannot be a project’s name."));
             return [] {};
         },
         QStringLiteral("“a/b” cannot be a project’s name."), QString(), QStringLiteral("OK")},
        {"closing without changes that could not be saved",
         [](QWidget&) -> std::function<void()> {
             // The call returns only with the answer, so the check belongs here and not in the
             // returned function. Cancel gives false: the changes are not dropped.
             EXPECT_FALSE(UnsavedChanges::askToDrop(QStringLiteral("The latest changes to “Trip” could not be saved.")));
             return [] {};
         },
         QStringLiteral("Close without the latest changes?"),
         QStringLiteral("The latest changes to “Trip” could not be saved."), QStringLiteral("Cancel")},
        {"About",
         [&application](QWidget&) -> std::function<void()> {
             QAction about;
             // The object name is all that tells perform() which menu action this is, as nothing
             // else is set on it.
             about.setObjectName(QString::fromStdString(std::string(rawValue(MenuAction::about))));
             application.perform(about);
             return [] {};
         },
         QStringLiteral("Tarvi"), QStringLiteral("Version ") + QApplication::applicationVersion(), QStringLiteral("OK")},
        {"Check for Updates",
         [](QWidget& window) -> std::function<void()> {
             Updater::controller().checkForUpdates(&window);
             return [] {};
         },
         QStringLiteral("Updates are not available in this build."), QString(), QStringLiteral("OK")},
    };
    for (const AlertPath& path : paths) {
        QWidget window;
        window.resize(600, 400);
        window.show();
        window.activateWindow();
        Answerer answerer(path.answer);
        const auto answered = path.open(window);
        // Ends the test when no alert came, as answered() could then wait for an answer that
        // nobody gives.
        ASSERT_TRUE(waitFor([&] { return answerer.shown.seen; })) << path.name << ": no alert came";
        answered();
        EXPECT_EQ(answerer.shown.text, path.question) << path.name;
        EXPECT_TRUE(answerer.shown.bold) << path.name;
        EXPECT_EQ(answerer.shown.explanation, path.explanation) << path.name;
        EXPECT_EQ(answerer.shown.title, "Tarvi") << path.name;
        // The next entry's Answerer takes whichever message box is in front, so this one has to be
        // gone first.
        EXPECT_TRUE(waitFor([] { return QApplication::activeModalWidget() == nullptr; })) << path.name;
    }
}

}  // namespace
}  // namespace tarvi
