/*
 * Drives the source viewer through the editor and checks its header, messages, transport, framing
 * controls and picture size. Tests call open with a project, change what the editor holds, picks
 * or counts as missing, and read the viewer's state, which follows without being told. The picture
 * size is the exception: it is read on a worker and announced by a signal, so those tests wait for
 * it.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "app/Support/EditorHarness.h"
#include "app/Support/HeldPool.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Viewer/FramingBoxes.h"
#include "app/Window/Viewer/FramingButton.h"
#include "app/Window/Viewer/PickedClips.h"
#include "app/Window/Viewer/PlayerLayerView.h"
#include "app/Window/Viewer/SourceViewer.h"
#include "app/Window/Viewer/TransportBar.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// Two sources and clips of the lengths given, all on the first source.
Project projectOf(std::initializer_list<double> lengths) {
    // Lays the clips end to end from 0: lengths 10 and 20 give 0 … 10 and 10 … 30 s, with the
    // source 10 s longer than the last end.
    Project project = smallProject();
    project.clips.clear();
    double start = 0;
    std::int64_t number = 0;
    for (const double length : lengths) {
        Clip clip;
        clip.number = ++number;
        clip.source = project.sources[0].id;
        clip.start = start;
        clip.end = start + length;
        project.clips.push_back(clip);
        start += length;
    }
    project.sources[0].length = start + 10;
    return project;
}

class SourceViewerTest : public ::testing::Test {
protected:
    void open(const Project& project) {
        harness = std::make_unique<EditorHarness>(project);
        // The viewer is bound to this harness's editor, so each call replaces both. It is shown
        // because the tests click on it and depend on its layout.
        viewer = std::make_unique<SourceViewer>(*harness->editor);
        viewer->resize(640, 480);
        viewer->show();
    }
    Editor& editor() { return *harness->editor; }
    // Refers into the editor's current project; an index past the last clip throws.
    const Clip& clip(std::size_t index) { return editor().project().clips.at(index); }

    std::unique_ptr<EditorHarness> harness;
    std::unique_ptr<SourceViewer> viewer;
};

TEST_F(SourceViewerTest, TheHeaderNamesWhatIsHeldAndHowLong) {
    struct Case {
        std::initializer_list<double> lengths;
        int picked;  // clips picked from the first; 1 holds the first
        QString title;
        std::optional<QString> subtitle;
    };
    // Whether minutes are used is decided before rounding: 59.96 s is below 60 and stays in
    // seconds, rounding to "60.0 s", while exactly 60 becomes "1:00".
    const Case cases[] = {
        {{10, 20, 25.5}, 3, "3 Clips", "55.5 s"},
        {{30, 45}, 2, "2 Clips", "1:15"},
        {{60}, 1, "", "1:00"},
        {{59.96}, 1, "", "60.0 s"},
        {{12.3}, 1, "", "12.3 s"},
        {{12.3}, 0, "Source", std::nullopt},
    };
    for (const auto& each : cases) {
        open(projectOf(each.lengths));
        // The harness starts with its files missing, so this clears them before anything is held.
        editor().setMissing({});
        if (each.picked == 1) editor().hold(clip(0).id);
        if (each.picked > 1) {
            std::vector<Uuid> ids;
            for (int i = 0; i < each.picked; ++i) ids.push_back(clip(static_cast<std::size_t>(i)).id);
            editor().setPickedClips(ids);
        }
        // A single held clip is titled by the editor, so the expected text is asked for there
        // instead of being taken from the table.
        const QString title = each.picked == 1 ? QString::fromStdString(editor().title(clip(0))) : each.title;
        EXPECT_EQ(viewer->title(), title);
        EXPECT_EQ(viewer->subtitle(), each.subtitle) << title.toStdString();
        EXPECT_EQ(viewer->pickedClips() != nullptr, each.picked > 1) << title.toStdString();
    }
}

TEST_F(SourceViewerTest, PickedIdsOfDeletedClipsAreLeftOutButOneIdNeverCounts) {
    open(projectOf({10, 20}));
    // Two ids are picked but one clip exists. The number of ids decides that this is a pick of
    // several, while the title and total count just the clips found, hence "1 Clips" and 10.0 s.
    editor().setPickedClips({clip(0).id, Uuid::random()});
    EXPECT_EQ(viewer->title(), "1 Clips");
    EXPECT_EQ(viewer->subtitle(), "10.0 s");
    // One picked id is not a pick of several, and nothing is held, so the viewer shows its empty
    // state.
    editor().setPickedClips({clip(1).id});
    EXPECT_EQ(viewer->title(), "Source");
    EXPECT_EQ(viewer->pickedClips(), nullptr);
}

TEST_F(SourceViewerTest, MessagesForNothingHeldAndForAMissingFile) {
    open(projectOf({10}));
    EXPECT_EQ(viewer->message(), "Pick a clip in the browser");
    EXPECT_FALSE(viewer->transport().isEnabled());

    editor().hold(clip(0).id);  // every file of the harness is missing
    EXPECT_EQ(viewer->message(), "footage-0.mov is missing");
    EXPECT_FALSE(viewer->transport().isEnabled());
    EXPECT_FALSE(viewer->framingButton().isEnabled());

    // Holding a whole source titles the viewer with the file name and gives no length.
    editor().holdSource(editor().project().sources[1].id);
    EXPECT_EQ(viewer->title(), "footage-1.mov");
    EXPECT_EQ(viewer->subtitle(), std::nullopt);
    EXPECT_EQ(viewer->message(), "footage-1.mov is missing");

    // An id that matches no source reads the same as nothing held.
    editor().holdSource(Uuid::random());
    EXPECT_EQ(viewer->title(), "Source");
    EXPECT_EQ(viewer->message(), "Pick a clip in the browser");

    // Cleared before the clip is held again, so that its file can load and the controls come on.
    editor().setMissing({});
    editor().hold(clip(0).id);
    EXPECT_EQ(viewer->message(), std::nullopt);
    EXPECT_TRUE(viewer->transport().isEnabled());
    EXPECT_TRUE(viewer->framingButton().isEnabled());
}

TEST_F(SourceViewerTest, TheTransportCountsFromTheHeldClipsStart) {
    open(projectOf({10, 20}));
    editor().setMissing({});
    editor().hold(clip(1).id);  // 10 … 30 s of the source
    // 11.5 s in the source is 1.5 s into the clip: one second and 15 frames at 30 a second. The
    // length is the clip's 20 s, not the source's.
    editor().source().seek(11.5);
    EXPECT_EQ(viewer->transport().timeText(), "00:00:01:15");
    EXPECT_EQ(viewer->transport().lengthText(), "00:00:20:00");
}

TEST_F(SourceViewerTest, AClickOnThePictureTakesTheFocusOnce) {
    open(projectOf({10}));
    editor().setFocus(Viewer::video);
    // Made after the focus is set to the video, so that change is not counted. The second click
    // finds the source already focused and must send no signal.
    QSignalSpy told(&editor(), &Editor::focusChanged);
    QTest::mouseClick(&viewer->pictureArea(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(editor().focus(), Viewer::source);
    QTest::mouseClick(&viewer->pictureArea(), Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_EQ(told.count(), 1);
}

TEST_F(SourceViewerTest, BoxesShowWithFramingOverALoadedSourceOnlyAndTakeTheFocusToo) {
    open(projectOf({10, 20}));
    editor().setMissing({});
    editor().hold(clip(0).id);
    EXPECT_EQ(viewer->framingBoxes(), nullptr);
    // The click switches framing on in the editor, and the boxes follow from that.
    QTest::mouseClick(&viewer->framingButton(), Qt::LeftButton);
    ASSERT_NE(viewer->framingBoxes(), nullptr);
    EXPECT_TRUE(editor().framing());

    editor().setFocus(Viewer::video);
    // The boxes lie over the picture and receive the click in its place, so they have to take the
    // focus themselves.
    QTest::mouseClick(viewer->framingBoxes(), Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_EQ(editor().focus(), Viewer::source);

    // Picking several clips puts the panel where the picture was, so the boxes go although framing
    // was not switched off.
    editor().setPickedClips({clip(0).id, clip(1).id});
    EXPECT_EQ(viewer->framingBoxes(), nullptr);
    EXPECT_NE(viewer->pickedClips(), nullptr);
}

TEST_F(SourceViewerTest, TheFramingButtonIsDimmedWithNothingLoadedAndKeepsItsState) {
    open(projectOf({10}));
    // Nothing is loaded yet, so the button is disabled and the click must not reach the editor.
    QTest::mouseClick(&viewer->framingButton(), Qt::LeftButton);
    EXPECT_FALSE(editor().framing());
    editor().setMissing({});
    editor().hold(clip(0).id);
    QTest::mouseClick(&viewer->framingButton(), Qt::LeftButton);
    EXPECT_TRUE(editor().framing());
    // Letting go of the clip dims the button but leaves framing on, ready for the next clip.
    editor().hold(std::nullopt);
    EXPECT_FALSE(viewer->framingButton().isEnabled());
    EXPECT_TRUE(editor().framing());
}

TEST_F(SourceViewerTest, ThePictureSizeIsTheUprightSizeOfTheLoadedFile) {
    Project project = projectOf({0.5});
    project.sources[0].path = TestMedia::phone().string();
    project.sources[1].path = TestMedia::frames().string();
    open(project);
    // Until a file's size has been read, the viewer answers 16 × 9.
    EXPECT_EQ(viewer->pictureSize(), QSizeF(16, 9));
    editor().setMissing({});
    // A size read the worker finishes before it is awaited arrives within the hold itself, so
    // the signals are counted rather than waited for.
    QSignalSpy read(viewer.get(), &SourceViewer::pictureSizeRead);
    editor().hold(clip(0).id);
    ASSERT_TRUE(waitFor([&] { return read.count() == 1; }));
    // Stored 160 × 90 with a quarter turn: the picture stands 90 wide and 160 high.
    EXPECT_EQ(viewer->pictureSize(), QSizeF(90, 160));

    editor().holdSource(editor().project().sources[1].id);
    ASSERT_TRUE(waitFor([&] { return read.count() == 2; }));
    EXPECT_EQ(viewer->pictureSize(), QSizeF(320, 240));

    // A newer load wins over one still reading: the phone clip's size never arrives. The workers
    // are held so that the first read is still waiting when the second load comes.
    read.clear();
    {
        HeldPool held;
        editor().hold(clip(0).id);
        editor().holdSource(editor().project().sources[1].id);
    }
    ASSERT_TRUE(waitFor([&] { return read.count() == 1; }));
    // Lets a late result from the first load arrive, if one is coming, before the count is checked
    // again.
    EditorHarness::settle();
    EXPECT_EQ(read.count(), 1);
    EXPECT_EQ(viewer->pictureSize(), QSizeF(320, 240));
}

TEST_F(SourceViewerTest, TheSourceIsDrawnNoLargerThanItIsShown) {
    Project project = projectOf({0.5});
    project.sources[1].path = TestMedia::frames().string();
    open(project);
    editor().setMissing({});
    QSignalSpy read(viewer.get(), &SourceViewer::pictureSizeRead);
    // The 320 × 240 source fitted into a small viewer, then into a larger one.
    for (const QSize size : {QSize(180, 260), QSize(250, 320)}) {
        viewer->resize(size);
        // The source is loaded in the first pass alone. In the second, resizing the viewer must be
        // enough to change the scale.
        if (read.isEmpty()) {
            editor().holdSource(editor().project().sources[1].id);
            ASSERT_TRUE(waitFor([&] { return !read.isEmpty(); }));
        }
        // The width in device pixels, since a screen with a higher pixel ratio needs more of the
        // source's pixels.
        const double shown = PlayerLayerView::fitted(QSizeF(320, 240), QRectF(viewer->pictureArea().rect())).width() *
                             viewer->devicePixelRatioF();
        ASSERT_FALSE(harness->sourcePlayer().scales.empty());
        const double scale = harness->sourcePlayer().scales.back();
        EXPECT_LT(scale, 1);
        // The scaled picture must cover what is shown, but by less than one eighth of the source,
        // or 40 pixels. For 180 pixels shown, 5/8 gives 200 and passes; 6/8 gives 240 and fails,
        // as 200 was already enough.
        EXPECT_GE(scale * 320, shown);
        EXPECT_LT((scale - 1.0 / 8) * 320, shown);
    }
}

}  // namespace
}  // namespace tarvi
