/*
 * Drags the face box, the content box and the eyes over a fitted picture and checks the framing
 * stored on the project's source. Positions and sizes are stored as fractions of the picture, so
 * across 960 × 540 points a drag of 96 to the side or 54 up or down changes a value by 0.1. The
 * cases cover the limits that keep boxes inside the picture, the minimum distance of a move, and
 * how a drag ends up as one named step in the history.
 */
#include <gtest/gtest.h>

#include <optional>

#include <QTest>

#include "app/Support/EditorHarness.h"
#include "app/Window/Viewer/FramingBoxes.h"

namespace tarvi {
namespace {

// The first source's boxes over a 1920 × 1080 picture in a 960 × 720 view: the picture is
// drawn at (0, 90), 960 × 540, half a pixel per picture pixel.
class FramingBoxesTest : public ::testing::Test {
protected:
    FramingBoxesTest() { boxes.resize(960, 720); }

    // A source with no framing of its own reads as the defaults, so tests that must tell the two
    // apart look at the optional itself.
    Framing stored() {
        const std::optional<Framing>& framing = editor.project().sources[0].framing;
        return framing ? *framing : Framing{};
    }
    void setFraming(const Framing& framing) { editor.project().sources[0].framing = framing; }
    // Moves in two parts, first to the halfway point and then to the full distance, so each result
    // also shows that movement counts from the press and isn't added up twice.
    void drag(QPointF from, QPointF by) {
        const QPoint start = from.toPoint();
        QTest::mousePress(&boxes, Qt::LeftButton, {}, start);
        QTest::mouseMove(&boxes, start + QPoint(static_cast<int>(by.x() / 2), static_cast<int>(by.y() / 2)));
        QTest::mouseMove(&boxes, start + by.toPoint());
        QTest::mouseRelease(&boxes, Qt::LeftButton, {}, start + by.toPoint());
    }
    std::optional<std::string> lastStep() {
        const auto& past = editor.history().past();
        if (past.empty()) return std::nullopt;
        return past.back().name;
    }

    // The harness must come first: the reference and the boxes are both initialised from its
    // editor.
    EditorHarness harness;
    Editor& editor = *harness.editor;
    FramingBoxes boxes{editor, editor.project().sources[0].id, QSizeF(1920, 1080)};
};

TEST_F(FramingBoxesTest, BoxesArePlacedOnTheFittedPicture) {
    EXPECT_EQ(boxes.pictureRect(), QRectF(0, 90, 960, 540));
    EXPECT_EQ(boxes.boxRect(Box{0.5, 0.5, 0.25, 0.25}), QRectF(480, 360, 240, 135));
    // An upright picture is limited by the height: 720 / 1920 = 0.375, so it is 405 wide with (960
    // − 405) / 2 = 277.5 free on either side.
    boxes.setPicture(QSizeF(1080, 1920));
    EXPECT_EQ(boxes.pictureRect(), QRectF(277.5, 0, 405, 720));
    // A picture size without a width can't be fitted, so the whole view stands in for it.
    boxes.setPicture(QSizeF(0, 9));
    EXPECT_EQ(boxes.pictureRect(), QRectF(0, 0, 960, 720));
}

TEST_F(FramingBoxesTest, ASourceWithoutFramingShowsTheDefaultsAndGuessedEyes) {
    EXPECT_EQ(boxes.framing(), Framing());
    EXPECT_FALSE(boxes.eyesSet());
    // The guess agrees with the default face box: halfway across it, 0.6 + 0.38 / 2 = 0.79, and 35
    // % of the way down, 0.44 + 0.35 × 0.56 = 0.636.
    EXPECT_NEAR(boxes.eyes().x, 0.79, 1e-12);
    EXPECT_NEAR(boxes.eyes().y, 0.636, 1e-12);
}

TEST_F(FramingBoxesTest, MovingTheFaceBoxStartsAtTenAndStaysInside) {
    const QPointF inFace(boxes.boxRect(Framing().face).center());
    struct Case {
        QPointF by;
        double x;
        double y;
    };
    // The default face box spans 0.6–0.98 across and 0.44–1 down. It already touches the bottom
    // edge and has only 0.02, about 19 points, left on the right.
    const Case cases[] = {
        {{9, 0}, 0.6, 0.44},                   // under the minimum distance: nothing
        {{0, -10}, 0.6, 0.44 - 10.0 / 540},   // at it: the whole distance
        {{0, 30}, 0.6, 1 - 0.56},             // the bottom edge stops it
        {{-96, 0}, 0.5, 0.44},
        {{600, 0}, 1 - 0.38, 0.44},           // the right edge stops it
        {{-1000, -1000}, 0, 0},
    };
    for (const auto& each : cases) {
        // Each case starts from the default box again, since the drags would otherwise add up.
        setFraming(Framing());
        drag(inFace, each.by);
        EXPECT_NEAR(stored().face.x, each.x, 1e-9) << each.by.x() << ", " << each.by.y();
        EXPECT_NEAR(stored().face.y, each.y, 1e-9) << each.by.x() << ", " << each.by.y();
        EXPECT_DOUBLE_EQ(stored().face.w, 0.38);
    }
}

TEST_F(FramingBoxesTest, TheContentBoxFillingThePictureDoesNotMove) {
    drag(QPointF(100, 300), QPointF(50, 40));
    EXPECT_EQ(stored().content, (Box{0, 0, 1, 1}));
}

TEST_F(FramingBoxesTest, SizingKeepsTheCornerAndStaysBetweenFivePercentAndTheEdges) {
    const QRectF face = boxes.boxRect(Framing().face);
    // Three points inside the bottom right corner, where a press sizes the box instead of moving
    // it.
    const QPointF handle(face.right() - 3, face.bottom() - 3);
    drag(handle, QPointF(-900, -900));
    EXPECT_NEAR(stored().face.w, 0.05, 1e-12);
    EXPECT_NEAR(stored().face.h, 0.05, 1e-12);
    EXPECT_DOUBLE_EQ(stored().face.x, 0.6);
    EXPECT_EQ(lastStep(), "Size Face Box");

    setFraming(Framing());
    drag(handle, QPointF(900, 900));
    // The top left corner stays at (0.6, 0.44), so the largest size is 1 − 0.6 = 0.4 by 1 − 0.44 =
    // 0.56.
    EXPECT_NEAR(stored().face.w, 0.4, 1e-12);
    EXPECT_NEAR(stored().face.h, 0.56, 1e-12);
}

TEST_F(FramingBoxesTest, OneDragIsOneStepThatUndoesWhole) {
    const QPointF inFace(boxes.boxRect(Framing().face).center());
    QTest::mousePress(&boxes, Qt::LeftButton, {}, inFace.toPoint());
    for (int x = 10; x <= 60; x += 10) QTest::mouseMove(&boxes, inFace.toPoint() - QPoint(x, 0));
    QTest::mouseRelease(&boxes, Qt::LeftButton, {}, inFace.toPoint() - QPoint(60, 0));
    EXPECT_EQ(editor.history().past().size(), 1u);
    EXPECT_EQ(lastStep(), "Move Face Box");
    EXPECT_NEAR(stored().face.x, 0.6 - 60.0 / 960, 1e-9);
    editor.undo();
    // Undo brings back the missing framing itself, not a stored copy of the defaults.
    EXPECT_EQ(editor.project().sources[0].framing, std::nullopt);

    QTest::mouseClick(&boxes, Qt::LeftButton, {}, inFace.toPoint());
    EXPECT_EQ(editor.history().past().size(), 0u) << "a press without movement records nothing";
}

TEST_F(FramingBoxesTest, DraggingTheGuessedEyesSetsThem) {
    // The dot lies within the face box, so this also shows that a press on it takes the eyes and
    // not the face.
    const QPointF dot(boxes.pictureRect().x() + 0.79 * 960, boxes.pictureRect().y() + 0.636 * 540);
    drag(dot, QPointF(0, -54));
    ASSERT_TRUE(stored().eyes.has_value());
    EXPECT_NEAR(stored().eyes->x, 0.79, 1e-9);
    EXPECT_NEAR(stored().eyes->y, 0.536, 1e-9);
    EXPECT_TRUE(boxes.eyesSet());
    EXPECT_EQ(lastStep(), "Place the Eyes");
}

TEST_F(FramingBoxesTest, ASourceNotInTheProjectChangesNothing) {
    boxes.setSource(Uuid::random());
    const Project before = editor.project();
    // Forty points is well over the minimum distance, so it's the unknown source that keeps the
    // project, the history and the unfinished step untouched.
    drag(boxes.boxRect(Framing().face).center(), QPointF(40, 0));
    EXPECT_EQ(editor.project(), before);
    EXPECT_TRUE(editor.history().past().empty());
    EXPECT_EQ(editor.unfinished(), std::nullopt);
}

}  // namespace
}  // namespace tarvi
