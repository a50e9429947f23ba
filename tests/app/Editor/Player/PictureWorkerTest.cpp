#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "app/Editor/Player/PictureWorker.h"
#include "app/Support/FakeClock.h"
#include "platform/media/DecoderCache.h"
#include "platform/media/PlaybackFirst.h"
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

}  // namespace
}  // namespace tarvi
