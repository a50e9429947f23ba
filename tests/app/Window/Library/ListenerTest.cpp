/*
 * Checks how a listener drives its previews: one at a time, polled on a clock, with the volume
 * read at the start. The fixture runs it on a fake backend and a hand-advanced clock, so a test
 * sets a preview's state, advances the clock by a tick and then reads what the listener reports.
 * The last test plays real media through the PCM backend instead.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/Editor/PreviewVolume.h"
#include "app/Support/FakeClock.h"
#include "app/Support/FakeListenerBackend.h"
#include "app/Support/MemoryVolumeStore.h"
#include "app/Window/Library/Listener.h"
#include "app/Window/Library/PcmListenerBackend.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

class ListenerTest : public testing::Test {
protected:
    ListenerTest() {
        auto made = std::make_unique<FakeListenerBackend>();
        // Taken before the move, since made is null afterwards; the pointer holds only as long as
        // the listener keeps its backend.
        backend = made.get();
        listener = std::make_unique<Listener>(std::move(made), clock, volume);
    }

    FakeClock clock;
    MemoryVolumeStore::Values values;
    PreviewVolume volume{std::make_unique<MemoryVolumeStore>(values)};
    FakeListenerBackend* backend;
    // Declared after the clock and volume it is built with, so it is destroyed before them.
    std::unique_ptr<Listener> listener;
    const Path a = "/library/Sounds/A.wav";
    const Path b = "/library/Sounds/B.wav";
};

TEST_F(ListenerTest, AnotherFileStopsTheFirstAtOnce) {
    listener->play(a, 0);
    listener->play(b, 2);
    ASSERT_EQ(backend->started.size(), 2u);
    EXPECT_FALSE(backend->started[0]->alive);
    EXPECT_EQ(listener->file(), b);
    EXPECT_EQ(listener->at(), 2);
    EXPECT_EQ(backend->started[1]->from, 2);
}

TEST_F(ListenerTest, ThePositionIsReportedEachThirtiethOfASecondUntilTheEnd) {
    listener->play(a, 1);
    QSignalSpy moved(listener.get(), &Listener::atChanged);
    QSignalSpy files(listener.get(), &Listener::fileChanged);
    // The fake's record has to outlive the preview it describes, as alive is still read after the
    // end.
    auto& preview = *backend->started[0];
    preview.time = 1.5;
    clock.advance(Listener::kTick);
    EXPECT_EQ(listener->at(), 1.5);
    clock.advance(Listener::kTick);
    EXPECT_EQ(moved.count(), 1) << "an unchanged position is not told";
    EXPECT_EQ(preview.feeds, 2);

    preview.time = 2.25;
    clock.advance(Listener::kTick);
    preview.playing = false;
    // The end is noticed before the position is read, so 9 is never reported and at() stays 2.25.
    preview.time = 9;
    clock.advance(Listener::kTick);
    EXPECT_EQ(listener->file(), std::nullopt);
    EXPECT_EQ(listener->at(), 2.25) << "the last position reported before the end stays";
    EXPECT_FALSE(preview.alive);
    // The spy was attached after play, so this one signal is the end clearing the file.
    EXPECT_EQ(files.count(), 1);
    clock.advance(1);
    // The two are 1.5 and 2.25; the second after the end adds none.
    EXPECT_EQ(moved.count(), 2);
}

// A refused file still ends the preview before it, leaving no current file.
TEST_F(ListenerTest, NothingPlaysForAFileThatIsNoSoundAndStoppingIdleTellsNothing) {
    backend->unplayable.insert(b);
    listener->play(a, 0);
    listener->play(b, 0);
    EXPECT_EQ(listener->file(), std::nullopt);
    EXPECT_FALSE(backend->started[0]->alive);

    QSignalSpy files(listener.get(), &Listener::fileChanged);
    QSignalSpy moved(listener.get(), &Listener::atChanged);
    listener->stop();
    EXPECT_EQ(files.count() + moved.count(), 0);
}

TEST_F(ListenerTest, TheVolumeIsTakenWhenAPreviewStarts) {
    volume.setLevel(0.5);
    listener->play(a, 0);
    EXPECT_FLOAT_EQ(backend->started[0]->volume, 0.5f);

    volume.setMuted(true);
    // Playing the same file again starts a new preview, hence the second record.
    listener->play(a, 0);
    volume.setMuted(false);
    EXPECT_FLOAT_EQ(backend->started[1]->volume, 0) << "a preview started muted stays silent";
    listener->play(b, 0);
    EXPECT_FLOAT_EQ(backend->started[2]->volume, 0.5f);
}

TEST(PcmListenerBackendTest, PlaysSoundFilesFromAPointAndRefusesOthers) {
    FakeClock clock;
    PcmListenerBackend backend(clock);
    EXPECT_EQ(backend.play(TestMedia::mute(), 0, 1), nullptr) << "a movie without sound";
    EXPECT_EQ(backend.play("/nowhere/gone.wav", 0, 1), nullptr);
    auto preview = backend.play(TestMedia::sound(), 2, 0);
    ASSERT_NE(preview, nullptr);
    // At least 2, as playback may already have moved on from its start point.
    EXPECT_GE(preview->time(), 2);
    EXPECT_TRUE(preview->playing());
    preview->feed();
}

}  // namespace
}  // namespace tarvi
