#include <QDragEnterEvent>
#include <QMimeData>

#include "app/Support/WaitFor.h"
#include "platform/graphics/Jpeg.h"
#include "tests/app/Window/Timeline/TrackFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace tarvi {
namespace {

// Pictures of what the pointer shows on the track (a box, the blade with its lens, the skimmer,
// the markers of a drag): each must grab and save; they go to a temporary folder removed afterwards.
class TrackPointerPicturesTest : public TrackFixture {
protected:
    void SetUp() override {
        Project project = projectWith({});
        auto& cuts = project.videos.front().cuts;
        cuts.push_back(Cut{.source = project.sources[0].id, .start = 60, .end = 63});
        cuts.push_back(Cut{.source = project.sources[0].id, .start = 70, .end = 74});
        cuts.push_back(Cut{.source = project.sources[1].id, .start = 0, .end = 3});
        Look look;
        look.sounds.push_back(SoundCue{.file = "/nowhere/kick.wav", .source = project.sources[0].id, .at = 71, .length = 1});
        project.videos.front().look = look;
        open(project, 800);
    }

    void save(const QString& name) {
        const QImage picture = view->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        const std::filesystem::path file = folder.path() / (name.toStdString() + ".png");
        ASSERT_TRUE(picture.save(QString::fromStdString(file.string()))) << name.toStdString();
    }

    TemporaryFolder folder;
};

TEST_F(TrackPointerPicturesTest, WhatThePointerShows) {
    // A box from under the rows up into the picture row.
    const QPoint from(250, static_cast<int>(track().contentHeight()) + 20);
    QTest::mousePress(&track(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&track(), at(520, TimelineRow::picture));
    save("track-box");
    QTest::mouseRelease(&track(), Qt::LeftButton, Qt::NoModifier, at(520, TimelineRow::picture));

    // The skimmer.
    QTest::mouseMove(&track(), at(300, TimelineRow::captions));
    save("track-skimmer");

    // The blade and its lens over a still.
    const auto strip = editor().filmstrip(source(0));
    ASSERT_TRUE(strip);
    Files::makeFolders(strip->fileOf(0)->parent_path());
    VideoFrame frame = VideoFrame::blank(64, 36, PixelLayout::rgb);
    Files::writeAtomically(*strip->fileOf(61), Jpeg::encode(frame, 0.7));
    editor().setSkimming(false);
    editor().setTool(Tool::blade);
    QTest::mouseMove(&track(), at(110, TimelineRow::picture));
    ASSERT_TRUE(track().lens());
    ASSERT_TRUE(waitFor([&] { return !track().lens()->still().isNull(); }));
    save("track-blade");
    editor().setTool(Tool::select);

    // A drag over the picture row, then over the captions.
    QMimeData text;
    text.setText(QStringLiteral("clip:x"));
    QDragEnterEvent over(at(420, TimelineRow::picture), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&track(), &over);
    save("track-drop-insert");
    QDragMoveEvent moment(at(420, TimelineRow::captions), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&track(), &moment);
    save("track-drop-moment");
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&track(), &leave);
}

}  // namespace
}  // namespace tarvi
