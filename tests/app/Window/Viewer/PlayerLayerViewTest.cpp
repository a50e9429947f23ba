/*
 * Checks how a player's picture is fitted into a view, drawn over a backdrop and repainted.
 * Solid-colour frames are pushed through the harness's players, and the result is read back either
 * as pixels of a grabbed image or as the view's count of painted pictures.
 */
#include <gtest/gtest.h>

#include "app/Support/EditorHarness.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Viewer/PlayerLayerView.h"

namespace tarvi {
namespace {

std::shared_ptr<const graphics::PixelBuffer> filled(int width, int height, std::uint32_t argb) {
    auto buffer = std::make_shared<graphics::PixelBuffer>(width, height);
    // Fills through row(y) one row at a time, so nothing here depends on how rows follow each
    // other in memory.
    for (int y = 0; y < height; ++y) std::fill(buffer->row(y), buffer->row(y) + width, argb);
    return buffer;
}

TEST(PlayerLayerView, FittedIsTheLargestRectangleOfTheAspectCentred) {
    // The smaller of the two scales wins: 1920 × 1080 in 960 × 720 scales by 0.5 to 960 × 540,
    // leaving (720 − 540) / 2 = 90 above. A picture with a zero or negative side has no aspect,
    // and the whole area comes back.
    const struct {
        QSizeF picture;
        QRectF area;
        QRectF fitted;
    } cases[] = {
        {{1920, 1080}, {0, 0, 960, 720}, {0, 90, 960, 540}},
        {{1080, 1920}, {0, 0, 960, 720}, {277.5, 0, 405, 720}},
        {{100, 100}, {10, 20, 50, 80}, {10, 35, 50, 50}},
        {{0, 100}, {0, 0, 50, 80}, {0, 0, 50, 80}},
        {{-4, 3}, {0, 0, 50, 80}, {0, 0, 50, 80}},
    };
    for (const auto& each : cases) EXPECT_EQ(PlayerLayerView::fitted(each.picture, each.area), each.fitted);
}

TEST(PlayerLayerView, PaintsThePlayersFrameFittedAndSwapsPlayersInPlace) {
    EditorHarness harness;
    PlayerLayerView view(&harness.editor->playback());
    view.setBackdrop(Qt::black);
    view.resize(100, 100);
    // Fitted into 100 × 100, the 40 × 20 frame covers rows 25 to 75, so the point at y = 10 lies
    // on the backdrop. The 20 × 40 frame below does the same with columns.
    harness.videoPlayer().show(filled(40, 20, 0xffff0000));
    QImage shown = view.grab().toImage();
    EXPECT_EQ(shown.pixelColor(50, 50), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(50, 10), QColor(Qt::black)) << "a band above the 2:1 picture";

    view.setPlayback(&harness.editor->source());
    harness.sourcePlayer().show(filled(20, 40, 0xff0000ff));
    shown = view.grab().toImage();
    EXPECT_EQ(shown.pixelColor(50, 10), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(10, 50), QColor(Qt::black)) << "a band beside the 1:2 picture";

    // With no player the last frame must go too, leaving the backdrop.
    view.setPlayback(nullptr);
    EXPECT_EQ(view.grab().toImage().pixelColor(50, 50), QColor(Qt::black));
}

TEST(PlayerLayerView, AShownViewRepaintsWithEachNewFrameWithoutBeingAsked) {
    EditorHarness harness;
    PlayerLayerView view(&harness.editor->playback());
    view.resize(100, 100);
    view.show();
    for (const std::uint32_t colour : {0xffff0000u, 0xff00ff00u}) {
        // Read before the frame is pushed, so that a repaint coming at once is still counted. No
        // grab is made here, since that would itself cause painting.
        const int before = view.paintedPictures();
        harness.videoPlayer().show(filled(40, 20, colour));
        EXPECT_TRUE(waitFor([&] { return view.paintedPictures() == before + 1; }));
    }
}

}  // namespace
}  // namespace tarvi
