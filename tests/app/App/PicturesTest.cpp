/*
 * Checks the making of window pictures at three levels. The first tests call the helpers that read
 * the size argument and choose file names. The next ones put an editor into named states with
 * Pictures::show() and read back what it selected. The last ones run the built program with
 * --pictures in a folder of their own and judge it by its exit status, its output and the images
 * it wrote.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "app/App/Pictures.h"
#include "app/Support/EditorHarness.h"
#include "platform/system/Defaults.h"
#include "support/RunTarvi.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

TEST(Pictures, SizeNeedsExactlyTwoNumbersBetweenLowerCaseXs) {
    // Pieces that are empty or no number are passed over, so "x1280xx720x" and "1280xfoox720"
    // still leave two. "1280x720x5" leaves three and gives no size, and neither does 1e308, which
    // no int can hold.
    const struct {
        std::string value;
        std::optional<QSize> size;
    } cases[] = {
        {"1280x720", QSize(1280, 720)},
        {"1280xfoox720", QSize(1280, 720)},
        {"x1280xx720x", QSize(1280, 720)},
        {"1280X720", std::nullopt},
        {"1280", std::nullopt},
        {"1280x720x5", std::nullopt},
        {"nanx720", std::nullopt},
        {"1e308x720", std::nullopt},
    };
    for (const auto& each : cases)
        EXPECT_EQ(Pictures::size({"tarvi", "--size", each.value}), each.size) << each.value;
    // The flag comes last here, with no value after it to read.
    EXPECT_EQ(Pictures::size({"tarvi", "--size"}), std::nullopt);
}

TEST(Pictures, NamesAreDistinctWithinARun) {
    // The number passed in serves only a window without a name, giving "Window 3". A repeated name
    // is counted by itself: the fourth window is the third "p", hence "p 3".
    Pictures::Names names;
    EXPECT_EQ(names.next("p", 1), "p");
    EXPECT_EQ(names.next("p", 2), "p 2");
    EXPECT_EQ(names.next("", 3), "Window 3");
    EXPECT_EQ(names.next("p", 4), "p 3");
}

class PicturesState : public ::testing::Test {
protected:
    EditorHarness harness;
    Editor& editor = *harness.editor;
};

TEST_F(PicturesState, SidebarAndInspectorStates) {
    Pictures::show("picture", editor);
    EXPECT_EQ(editor.sidebar(), SidebarPick::of(SidebarPick::Kind::layouts));
    Pictures::show("source", editor);
    EXPECT_EQ(editor.sidebar(), SidebarPick::ofSource(editor.project().sources.front().id));
    Pictures::show("captions", editor);
    EXPECT_EQ(editor.inspectorTab(), InspectorTab::captions);
    Pictures::show("transcript", editor);
    EXPECT_EQ(editor.heldClip(), editor.project().clips.front().id);
    EXPECT_EQ(editor.inspectorTab(), InspectorTab::transcript);
    // Moved away on purpose, and the tab still stands at transcript from the step before, so the
    // "clip" state has to change both.
    editor.setInspecting(Inspecting::timeline);
    Pictures::show("clip", editor);
    EXPECT_EQ(editor.heldClip(), editor.project().clips.front().id);
    EXPECT_EQ(editor.inspecting(), Inspecting::browser);
    EXPECT_EQ(editor.inspectorTab(), InspectorTab::inspector);
}

TEST_F(PicturesState, UnknownOrMisspelledStatesChangeNothing) {
    // Something is picked first, so that a state which wrongly cleared the pick would be noticed.
    editor.setPicked(Pick::cut(Uuid::random()));
    const auto picked = editor.picked();
    const SidebarPick sidebar = editor.sidebar();
    // Two of these differ from real states only in their capital letter: names are matched by
    // case.
    for (const std::string state : {"Shot", "Picture", "nothing"}) Pictures::show(state, editor);
    EXPECT_EQ(editor.picked(), picked);
    EXPECT_EQ(editor.sidebar(), sidebar);
}

TEST_F(PicturesState, ShotWithoutAShotClearsThePick) {
    editor.setOpenVideo(editor.project().videos.front().id);
    // Without a pick beforehand, the empty result below would prove nothing.
    editor.setPicked(Pick::cut(editor.project().videos.front().cuts.front().id));
    Pictures::show("shot", editor);
    EXPECT_EQ(editor.picked(), std::nullopt);
}

// The built program, end to end, with a private configuration.
class PicturesRun : public ::testing::Test {
protected:
    // Declared first because the paths below are made from it.
    TemporaryFolder folder;
    ScopedEnvironment config{"XDG_CONFIG_HOME", (folder.path() / "config").string()};
    ScopedEnvironment data{"XDG_DATA_HOME", (folder.path() / "data").string()};
    // Qt's offscreen platform draws windows without needing a display.
    ScopedEnvironment platform{"QT_QPA_PLATFORM", "offscreen"};

    // An image that cannot be loaded has size 0 by 0, so a missing picture fails the comparison.
    static QSize sizeOf(const Path& png) { return QImage(QString::fromStdString(png.string())).size(); }
};

TEST_F(PicturesRun, WithNothingOpenTheStartWindowIsPictured) {
    const Ran ran = runTarvi(folder.path(), {"--pictures", "out"});
    const Path picture = folder.path() / "out" / "Welcome to Tarvi.png";
    EXPECT_EQ(ran.status, 0);
    // The program prints the path of each picture it wrote, one to a line.
    EXPECT_EQ(ran.output, picture.string() + "\n");
    EXPECT_EQ(sizeOf(picture), QSize(820, 470));
    // Taking pictures must not leave saved settings behind.
    EXPECT_FALSE(Files::exists(folder.path() / "config" / "tarvi" / "defaults.json"));
}

TEST_F(PicturesRun, AProjectWindowAtTheAskedSize) {
    ASSERT_EQ(runTarvi(folder.path(), {"--new", "p.tvproj"}).status, 0);
    const Ran sized = runTarvi(folder.path(), {"--pictures", "out", "--open", "p.tvproj", "--size", "1280x720"});
    EXPECT_EQ(sized.status, 0);
    EXPECT_EQ(sized.output, (folder.path() / "out" / "p.png").string() + "\n");
    const QImage image(QString::fromStdString((folder.path() / "out" / "p.png").string()));
    EXPECT_EQ(image.size(), QSize(1280, 720));
    // The menu bar on top, the toolbar under it, then the sidebar's header at the top left, its
    // bottom row the hairline.
    const QColor header(43, 43, 47);
    // The bar's height is measured down column 100 and not fixed. If the colour is never met, the
    // count ends at the image's height and the samples below it fall outside the image.
    int menuBar = 0;
    while (menuBar < image.height() && QColor(image.pixel(100, menuBar)) != header) ++menuBar;
    EXPECT_GT(menuBar, 0);
    constexpr int toolbar = 38;
    EXPECT_EQ(QColor(image.pixel(100, menuBar + toolbar + 10)), header);
    // Row 27, counted from zero under the toolbar, is the last of the header's 28 rows.
    EXPECT_EQ(QColor(image.pixel(100, menuBar + toolbar + 27)), QColor(14, 14, 16));

    // Writes to the same file name again, so the size read next is that of this run, the default
    // one.
    const Ran plain = runTarvi(folder.path(), {"--pictures", "out", "--open", "p.tvproj"});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(sizeOf(folder.path() / "out" / "p.png"), QSize(1440, 900));
}

TEST_F(PicturesRun, AFolderThatCannotBeMadeEndsWithAnErrorLine) {
    // A plain file of that name makes it impossible to create "taken/out" beneath it.
    Files::writeAtomically(folder.path() / "taken", "a file where the folder should go");
    const Ran ran = runTarvi(folder.path(), {"--pictures", "taken/out"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_TRUE(ran.output.starts_with("error: ")) << ran.output;
}

}  // namespace
}  // namespace tarvi
