/*
 * Checks how caption styles are set, picked and saved, for the open video or for the project as a
 * whole; the flag passed along is true for the project. A style can refer to a preset through its
 * base, with the preset itself kept in the project's styles. Saving a preset also writes the
 * library file, which undo does not touch. Rapid changes are drawn at once but reach the history
 * as one step after a pause.
 */
#include <limits>

#include "app/Editor/LookEditorTest.h"

namespace tarvi {
namespace {

class EditorCaptionStylesTest : public LookEditorTest {
protected:
    // Empty when the video has no style of its own. It fits only while a video with a look is
    // open.
    const std::optional<CaptionStyle>& videoStyle() const { return look().captions.style; }
    Path stylesFile() const { return library / "Caption Styles.json"; }
};

TEST_F(EditorCaptionStylesTest, SettingAFieldOfEitherTarget) {
    editor.setCaptionStyle(false, [](CaptionStyle& style) { style.size = 72; });
    EXPECT_EQ(videoStyle(), CaptionStyle{.size = 72});
    editor.setCaptionStyle(false, [](CaptionStyle& style) { style.size.reset(); });
    EXPECT_EQ(videoStyle(), std::nullopt) << "an emptied video style follows the project again";

    editor.setOpenVideo(std::nullopt);
    // No video is open, so a change meant for the video goes nowhere and adds no step.
    editor.setCaptionStyle(false, [](CaptionStyle& style) { style.upper = true; });
    editor.setCaptionStyle(true, [](CaptionStyle& style) { style.y = 0.7; });
    // A size of NaN is refused: the style keeps only its y. Of the five changes in this test,
    // three became steps.
    editor.setCaptionStyle(true, [](CaptionStyle& style) { style.size = std::numeric_limits<double>::quiet_NaN(); });
    EXPECT_EQ(editor.project().captionStyle, CaptionStyle{.y = 0.7});
    EXPECT_EQ(steps(), std::vector<std::string>(3, "Change Caption Style"));
}

TEST_F(EditorCaptionStylesTest, PickingLeavesOnlyAReference) {
    editor.setCaptionStyle(false, [](CaptionStyle& style) {
        style.size = 50;
        style.fill = "FF0000";
    });
    // The size and fill set before are dropped, not laid over the preset.
    editor.pickCaptionPreset(CaptionStyle::bold(), false);
    EXPECT_EQ(videoStyle(), CaptionStyle{.base = "bold"});

    const CaptionStyle mine{.id = "mine", .name = "Mine", .size = 40};
    editor.pickCaptionPreset(mine, true);
    editor.pickCaptionPreset(mine, false);
    // Picked for both targets, the preset is still in the project only once. The built-in bold one
    // was not added at all.
    EXPECT_EQ(editor.project().styles, std::vector{mine});
    EXPECT_EQ(editor.project().captionStyle, CaptionStyle{.base = "mine"});
    EXPECT_EQ(videoStyle(), CaptionStyle{.base = "mine"});

    editor.pickCaptionPreset(std::nullopt, false);
    EXPECT_EQ(videoStyle(), std::nullopt);
    EXPECT_EQ(steps().size(), 5u);
}

// The id comes from the name: "My Style" and "my style" both give my-style, so the second save
// replaces the first in its place. It replaces it whole: the base "bold" is gone afterwards. Other
// entries in the library stay.
TEST_F(EditorCaptionStylesTest, SavingAStyleIsOneStepAndWritesTheLibrary) {
    Library::saveStyles({{.id = "other"}});
    const CaptionStyle shown{.base = "bold", .size = 66};
    editor.savePreset(shown, "My Style");
    const CaptionStyle saved{.id = "my-style", .name = "My Style", .base = "bold", .size = 66};
    EXPECT_EQ(Library::styles(), (std::vector<CaptionStyle>{{.id = "other"}, saved}));
    EXPECT_EQ(editor.project().styles, std::vector{saved});
    EXPECT_EQ(videoStyle(), CaptionStyle{.base = "my-style"});
    EXPECT_EQ(steps(), std::vector<std::string>{"Save Caption Style"});

    editor.savePreset(CaptionStyle{.size = 70}, "my style");
    const CaptionStyle again{.id = "my-style", .name = "my style", .size = 70};
    EXPECT_EQ(Library::styles(), (std::vector<CaptionStyle>{{.id = "other"}, again}));
    EXPECT_EQ(editor.project().styles, std::vector{again});

    editor.undo();
    EXPECT_EQ(editor.project().styles, std::vector{saved});
    EXPECT_EQ(Library::styles().back(), again) << "the library keeps what was written";
}

TEST_F(EditorCaptionStylesTest, AnUnreadableLibraryIsNotOverwritten) {
    Files::makeFolders(library);
    // The size is text where a number belongs, which makes the whole file unreadable. Its exact
    // text is compared later to show that it was left alone.
    Files::writeAtomically(stylesFile(), std::string_view(R"([{"id": "keep", "size": "big"}])"));
    const Project before = editor.project();
    editor.savePreset(CaptionStyle{.size = 70}, "My Style");
    EXPECT_EQ(editor.toast(), "Caption Styles.json could not be read, so the style was not saved.");
    EXPECT_EQ(h.ui.beeps, 1);
    EXPECT_EQ(Files::readText(stylesFile()), R"([{"id": "keep", "size": "big"}])");
    EXPECT_EQ(editor.project(), before);
    EXPECT_TRUE(steps().empty());

    Files::writeAtomically(stylesFile(), std::string_view("  \n"));
    editor.savePreset(CaptionStyle{.size = 70}, "My Style");
    EXPECT_EQ(Library::styles().size(), 1u) << "a blank file is an empty library";
}

TEST_F(EditorCaptionStylesTest, ColourAdjustmentsSettleIntoOneStep) {
    const int redraws = h.videoPlayer().redraws;
    // Each change comes 0.5 s after the last and starts the wait again, so even after 1.5 s there
    // is no step.
    for (const char* fill : {"FF0000", "00FF00", "0000FF"}) {
        editor.settleCaptionStyle(false, [&](CaptionStyle& style) { style.fill = fill; });
        EXPECT_EQ(plan()->style.fill, fill);
        h.clock.advance(0.5);
    }
    EXPECT_TRUE(steps().empty());
    EXPECT_EQ(h.videoPlayer().redraws, redraws + 3);
    // Now 0.8 s have passed since the last change, which is enough for it to settle. Only the last
    // colour is kept.
    h.clock.advance(0.3);
    EXPECT_EQ(steps(), std::vector<std::string>{"Change Caption Style"});
    EXPECT_EQ(videoStyle(), CaptionStyle{.fill = "0000FF"});
}

}  // namespace
}  // namespace tarvi
