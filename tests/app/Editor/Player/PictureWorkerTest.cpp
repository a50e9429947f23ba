#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "app/Editor/Player/PictureWorker.h"
#include "app/Editor/Player/RunBehind.h"
#include "app/Support/FakeClock.h"
#include "platform/media/DecoderCache.h"
#include "platform/media/PlaybackFirst.h"
#include "platform/system/ThreadPriority.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// A still is what a person waits for, a skim's far from its key picture a long decode: while the
// worker draws one, pictures made for later (on threads that give way) wait.
TEST(PictureWorkerTest, PicturesForLaterWaitWhileAStillIsDrawn) {
    FakeClock clock;
    std::promise<PictureWorker::Renderer> opened;
    std::promise<bool> heldBack;
    std::atomic<bool> passed = false;
    std::optional<std::jthread> forLater;
    {
        PictureWorker worker(
            clock, std::make_shared<DecoderCache>(),
            [&opened](std::uint64_t, PictureWorker::Renderer renderer) { opened.set_value(std::move(renderer)); },
            [&](std::uint64_t, double, std::shared_ptr<const graphics::PixelBuffer>) {
                // On the worker's thread, as it hands the still on: a thread for later tries to go
                // on, and either waits or passes at once.
                forLater.emplace([&passed] {
                    const PlaybackFirst::GivingWay givingWay;
                    PlaybackFirst::giveWay();
                    passed = true;
                });
                while (PlaybackFirst::waiting() == 0 && !passed) std::this_thread::yield();
                heldBack.set_value(!passed);
            });
        worker.open(1, TestMedia::frames(), 0.1);
        const PictureWorker::Renderer renderer = opened.get_future().get();
        ASSERT_TRUE(renderer);
        worker.draw(1, renderer, 1.0, 0);
        EXPECT_TRUE(heldBack.get_future().get());
    }
    // The worker gone, nothing holds it back.
    forLater.reset();
    EXPECT_TRUE(passed);
}

// Pictures may come late, the sound never: the worker draws at a lower priority than the thread
// that asked for the picture, so that the threads that mix and hand on the sound, at the priority
// of that one, take a processor from it as soon as they wake.
TEST(PictureWorkerTest, DrawsBehindTheThreadThatAsked) {
    FakeClock clock;
    std::promise<PictureWorker::Renderer> opened;
    std::promise<int> drawnAt;
    std::once_flag drawn;
    PictureWorker worker(
        clock, std::make_shared<DecoderCache>(),
        [&opened](std::uint64_t, PictureWorker::Renderer renderer) { opened.set_value(std::move(renderer)); },
        [&](std::uint64_t, double, std::shared_ptr<const graphics::PixelBuffer>) {
            std::call_once(drawn, [&] { drawnAt.set_value(ThreadPriority::niceness()); });
        });
    worker.open(1, TestMedia::frames(), 0.1);
    const PictureWorker::Renderer renderer = opened.get_future().get();
    ASSERT_TRUE(renderer);
    worker.draw(1, renderer, 1.0, 0);
    EXPECT_EQ(drawnAt.get_future().get(), std::min(ThreadPriority::niceness() + ThreadPriority::kBehind, 19));
}

// A thread making a picture for later, set going; `passed` once it got past giving way.
struct ForLater {
    std::atomic<bool> passed = false;
    std::jthread thread;
};

// Sets one more thread for later going: whether it is held back (it waits while play claims the
// cores, and passes at once otherwise). The claims must not change meanwhile.
bool heldBack(std::deque<ForLater>& later) {
    const int waitingBefore = PlaybackFirst::waiting();
    ForLater& one = later.emplace_back();
    one.thread = std::jthread([&passed = one.passed] {
        const PlaybackFirst::GivingWay givingWay;
        PlaybackFirst::giveWay();
        passed = true;
    });
    while (PlaybackFirst::waiting() <= waitingBefore && !one.passed) std::this_thread::yield();
    return !one.passed;
}

// A forward run at normal speed whose playhead the test moves as each picture is handed on: onto
// the drawn frame (the run keeps pace) or three frames beyond it (the run falls behind and drops
// two). Pictures for later give way while the first picture is drawn, which a person waits for,
// and from the first frame dropped until the run has kept pace for a while again, or until it
// stops; a run that keeps pace holds nothing back after its first picture.
TEST(PictureWorkerTest, PicturesForLaterGiveWayWhileAForwardRunDropsFrames) {
    // At 25 frames a second: behind from frame 2 (drawing 2, 5, 8), in pace from 8 on, behind
    // once more at 36 (drawing 39 next), then stopped.
    const auto behindAfter = [](std::int64_t k) { return (k >= 2 && k < 8) || k == 36; };
    constexpr std::int64_t kLast = 39;
    // Whether a thread for later is held back when frame k is handed on.
    const std::map<std::int64_t, bool> heldAt = {
        {0, true}, {1, false}, {5, true}, {8, true}, {32, true}, {33, false}, {36, false}, {kLast, true}};
    static_assert(RunBehind::kKeptPace == 1, "the frames above count a second of pace kept");

    FakeClock clock;
    std::promise<PictureWorker::Renderer> opened;
    std::deque<ForLater> later;
    double frame = 0;
    std::map<std::int64_t, bool> looked;
    std::promise<void> lookedLast;
    std::optional<PictureWorker> worker;
    worker.emplace(
        clock, std::make_shared<DecoderCache>(),
        [&opened](std::uint64_t, PictureWorker::Renderer renderer) { opened.set_value(std::move(renderer)); },
        [&](std::uint64_t, double time, std::shared_ptr<const graphics::PixelBuffer>) {
            // On the worker's thread, as it hands the picture on.
            const auto k = static_cast<std::int64_t>(std::llround(time / frame));
            if (k > kLast) return;
            worker->setPlayhead(time + (behindAfter(k) ? 3 * frame : 0));
            if (heldAt.contains(k)) looked[k] = heldBack(later);
            // The last picture is not taken: the run waits with its queue full until it stops.
            if (k == kLast) {
                lookedLast.set_value();
                return;
            }
            worker->taken();
        });
    worker->open(1, TestMedia::frames(), 0.1);
    const PictureWorker::Renderer renderer = opened.get_future().get();
    ASSERT_TRUE(renderer);
    frame = renderer->settings().frameDuration.seconds();
    ASSERT_NEAR(1 / frame, 25, 1e-9);
    worker->draw(1, renderer, 0, 1);
    lookedLast.get_future().get();
    EXPECT_EQ(looked, heldAt);
    // Stopped, the run holds nothing back.
    worker->halt();
    const auto given = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!later.back().passed && std::chrono::steady_clock::now() < given) std::this_thread::yield();
    EXPECT_TRUE(later.back().passed);
    worker.reset();
}
}  // namespace
}  // namespace tarvi
