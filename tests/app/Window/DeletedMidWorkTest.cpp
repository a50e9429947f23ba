/*
 * Deletes queues, measurers and views while work they started on the pool may still be running,
 * and checks that late results reach nobody. deleteMidWork holds the pool, builds a batch of
 * objects, releases the pool and at once destroys the batch, so work and owner end at about the
 * same time; settle then delivers whatever was handed back. The rounds are many because the two
 * meet in a different order from run to run. The first two tests count deliveries in variables
 * that outlive the objects, while the views have only to go without a crash.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "app/Editor/Keys.h"
#include "app/Editor/LookEditorTest.h"
#include "app/Editor/Workers.h"
#include "app/Support/FakeListenerBackend.h"
#include "app/Support/HeldPool.h"
#include "app/Window/Browser/BrowserView.h"
#include "app/Window/Browser/SourceCards.h"
#include "app/Window/Browser/VideoList.h"
#include "app/Window/Controls/RowStill.h"
#include "app/Window/Library/Listener.h"
#include "app/Window/Library/PlaybookCards.h"
#include "app/Window/Library/PlaybookEditor.h"
#include "app/Window/Library/PreviewQueue.h"
#include "app/Window/Library/SoundBrowser.h"
#include "app/Window/Library/SoundMeasures.h"

namespace tarvi {
namespace {

// Lets every piece of work finish and everything it handed back arrive: a result handed to an
// object deleted meanwhile is used here, if anywhere.
void settle() {
    // A result that arrives can start more work or post another event, so a single pass could
    // leave some behind.
    for (int turn = 0; turn < 3; ++turn) {
        // Waiting comes first, so that what the work posts as it ends is already queued when the
        // events are run.
        Workers::waitForDone();
        // Deferred deletions are sent by name because processEvents does not carry them out when
        // no event loop is running.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Makes `count` objects, each starting work on the held pool, then releases the pool and deletes
// them while their work finishes. `started` tells whether an object's work is under way.
template <typename Made>
void deleteMidWork(int count, const std::function<std::unique_ptr<Made>()>& make,
                   const std::function<bool(Made&)>& started = {}) {
    // Declared outside the block, so if the assertion below returns early the held pool is
    // destroyed first and the objects after it.
    std::vector<std::unique_ptr<Made>> made;
    {
        HeldPool held;
        for (int i = 0; i < count; ++i) made.push_back(make());
        // Runs pending events, such as those of a view just shown, so that work begun from an
        // event is also asked for before the release.
        QCoreApplication::processEvents();
        if (started) {
            for (const auto& each : made) {
                // A failure here returns from this function only; the calling test goes on with
                // its next round.
                ASSERT_TRUE(started(*each)) << "its work is under way when it goes";
            }
        }
        // No events run between the release and the deletion, so a result posted to this thread
        // cannot arrive while its object still lives. Clearing first would let the work begin only
        // after its owners had gone.
        held.release();
        made.clear();
    }
    settle();
}

class DeletedMidWorkTest : public LookEditorTest {
protected:
    DeletedMidWorkTest() {
        playRealFootage();
        // Sheets the editor is told to present are dropped, so no view under test brings up
        // another window.
        editor.present = [](const EditorSheet&) {};
    }

    Keys keys{h.preferences};
};

// With 100 objects a round this makes 2000 queues or measurers; the views take half the rounds
// with 4 objects, 40 of each kind.
constexpr int kRounds = 20;

TEST_F(DeletedMidWorkTest, AQueueDeletedWhileItsDrawingsFinishHandsThemToNobody) {
    // The owner outlives every queue, so a count of zero cannot come from the owner having gone.
    QObject owner;
    int handed = 0;
    for (int round = 0; round < kRounds; ++round)
        deleteMidWork<PreviewQueue>(
            100,
            [&] {
                // Three requests are asked and two must be running before the deletion, so each
                // queue goes with one request still waiting as well.
                auto queue = std::make_unique<PreviewQueue>(2);
                for (int i = 0; i < 3; ++i)
                    queue->ask({.owner = &owner,
                                .wanted = [] { return true; },
                                .start = [] { return Workers::run([] { return QImage(); }); },
                                .done = [&handed](const QImage&) { ++handed; }});
                return queue;
            },
            [](PreviewQueue& queue) { return queue.running() == 2; });
    EXPECT_EQ(handed, 0);
}

TEST_F(DeletedMidWorkTest, MeasuresDeletedWhileMeasuringTellNobody) {
    std::vector<Path> files;
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) files.push_back(chosen(std::string("measured/") + name, "RIFF"));
    int told = 0;
    for (int round = 0; round < kRounds; ++round)
        deleteMidWork<SoundMeasures>(
            100,
            [&] {
                auto measures = std::make_unique<SoundMeasures>(
                    [](const Path&, std::stop_token) { return SoundMeasures::Measure{.length = 1}; });
                // Connected without a receiver, so only the end of the sender cuts the connection
                // and any signal it still sends is counted.
                QObject::connect(measures.get(), &SoundMeasures::measured, [&told] { ++told; });
                for (const Path& file : files) measures->want(file);
                return measures;
            },
            [](SoundMeasures& measures) { return measures.running() == 2; });
    EXPECT_EQ(told, 0);
}

// Each view that starts work on the pool, deleted while that work runs, many times over.
TEST_F(DeletedMidWorkTest, ViewsDeletedWhileTheirWorkRunsLetItFinishQuietly) {
    using Make = std::function<std::unique_ptr<QWidget>()>;
    const auto shown = [](std::unique_ptr<QWidget> view, QSize size) {
        view->resize(size);
        view->show();
        return view;
    };
    const auto sounds = [&](bool music) {
        // The flag is captured by value because the maker is called after the outer lambda has
        // returned, when its parameter no longer exists.
        return [&, music] {
            auto listener = std::make_unique<Listener>(std::make_unique<FakeListenerBackend>(), h.clock, h.volume);
            return shown(std::make_unique<SoundBrowser>(editor, music, std::move(listener)), {640, 400});
        };
    };
    const Path recording = chosen("recording.mp4", "");
    struct Case {
        std::string view;
        Make make;
    };
    const std::vector<Case> cases{
        {"layouts", [&] { return shown(std::make_unique<PlaybookCards>(editor, PlaybookCards::Kind::layouts, keys), {560, 620}); }},
        {"generators", [&] { return shown(std::make_unique<PlaybookCards>(editor, PlaybookCards::Kind::generators, keys), {560, 620}); }},
        {"playbooks", [&] { return shown(std::make_unique<PlaybookCards>(editor, PlaybookCards::Kind::overlays, keys), {560, 620}); }},
        {"sounds", sounds(false)},
        {"music", sounds(true)},
        {"playbook editor", [&] { return shown(std::make_unique<PlaybookEditor>(editor, std::nullopt, CloseSheet{[] {}}), {600, 700}); }},
        {"browser with a dropped recording",
         [&] {
             auto view = shown(std::make_unique<BrowserView>(editor, h.preferences), {560, 420});
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(QString::fromStdString(recording.string()))});
             QDropEvent drop(QPointF(20, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             // The event and its data live on the stack, which works because sendEvent delivers
             // before it returns; a posted event would outlive the data.
             QCoreApplication::sendEvent(view.get(), &drop);
             return view;
         }},
        {"source cards", [&] { return shown(std::make_unique<SourceCards>(editor), {560, 420}); }},
        {"video list", [&] { return shown(std::make_unique<VideoList>(editor), {560, 420}); }},
        {"row still", [&] { return std::unique_ptr<QWidget>(std::make_unique<RowStill>(editor, source(0), 1.0)); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.view);
        // No started check is passed, so these rounds do not insist that work is under way at the
        // moment of deletion.
        for (int round = 0; round < kRounds / 2; ++round) deleteMidWork<QWidget>(4, each.make);
    }
}

}  // namespace
}  // namespace tarvi
