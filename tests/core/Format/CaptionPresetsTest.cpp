/*
 * Checks how saved caption styles become the presets on offer and the one style a video is drawn
 * with. A style may leave fields unset; a.over(b) fills those of a from b, and resolving a preset
 * follows base ids until it ends on pop. Expected values are built with over() too, so the tests
 * pin which layers are used and in what order.
 */
#include <gtest/gtest.h>

#include "core/Format/Project.h"

namespace tarvi {
namespace {

CaptionStyle styleOf(std::optional<std::string> id, std::optional<std::string> base = std::nullopt) {
    return CaptionStyle{.id = std::move(id), .base = std::move(base)};
}

std::vector<std::optional<std::string>> idsOf(const std::vector<CaptionStyle>& styles) {
    std::vector<std::optional<std::string>> ids;
    for (const auto& style : styles) ids.push_back(style.id);
    return ids;
}

Video videoWithStyle(std::optional<CaptionStyle> style) {
    Look look;
    look.captions.style = std::move(style);
    return Video{.number = 1, .look = std::move(look)};
}

TEST(CaptionPresets, AProjectWithoutStylesOffersTheBuiltIns) {
    const Project project;
    EXPECT_EQ(project.captionPresets(), CaptionStyle::builtIn());
    // An absent id and an unknown one both fall back to pop.
    for (const auto& id : std::vector<std::optional<std::string>>{std::nullopt, "pop", "nothing"})
        EXPECT_EQ(project.preset(id), CaptionStyle::pop()) << id.value_or("absent");
    EXPECT_EQ(project.preset("bold"), CaptionStyle::bold().over(CaptionStyle::pop()));
    EXPECT_EQ(project.captionStyleFor(Video{.number = 1}), CaptionStyle::pop());
    EXPECT_EQ(project.captionStyleFor(videoWithStyle(std::nullopt)), CaptionStyle::pop());
}

TEST(CaptionPresets, SavedStylesTakeTheirBuiltInsPlaceOrFollow) {
    Project project;
    CaptionStyle savedBold = styleOf("bold");
    savedBold.size = 120;
    CaptionStyle secondBold = styleOf("bold");
    secondBold.size = 130;
    // The first saved bold takes the built-in's place at index 2 and the second is dropped. The
    // nameless style and both called mine match no built-in, so they follow in saved order,
    // duplicates included.
    project.styles = {styleOf(std::nullopt), savedBold, styleOf("mine"), secondBold, styleOf("mine", "story")};
    EXPECT_EQ(idsOf(project.captionPresets()),
              (std::vector<std::optional<std::string>>{"pop", "clean", "bold", "story", "boxed", std::nullopt, "mine",
                                                       "mine"}));
    EXPECT_EQ(project.captionPresets()[2], savedBold);
    // Of two styles with one id the first wins: this one has no base, while the second names
    // story.
    EXPECT_EQ(project.preset("mine"), styleOf("mine").over(CaptionStyle::pop()));
}

TEST(CaptionPresets, ASavedPopRedefinesEveryPresetsDefaults) {
    Project project;
    CaptionStyle bigPop = styleOf("pop", "bold");
    bigPop.size = 100;
    bigPop.fill = "00FF00";
    project.styles = {bigPop};
    EXPECT_EQ(project.captionPresets().front(), bigPop);
    // The base of a saved pop is not followed: though it names bold, it lies directly over the
    // built-in pop.
    EXPECT_EQ(project.preset("pop"), bigPop.over(CaptionStyle::pop()));
    const CaptionStyle clean = project.preset("clean");
    EXPECT_EQ(clean, CaptionStyle::clean().over(bigPop.over(CaptionStyle::pop())));
    // Clean sets no fill itself, so the green of the saved pop shows through.
    EXPECT_EQ(clean.fill, "00FF00");
}

TEST(CaptionPresets, ChainsFollowTheirBases) {
    Project project;
    CaptionStyle greenBold = styleOf("green", "bold");
    greenBold.fill = "00FF00";
    project.styles = {greenBold, styleOf("lost", "nowhere")};
    EXPECT_EQ(project.preset("green"), greenBold.over(CaptionStyle::bold().over(CaptionStyle::pop())));
    EXPECT_EQ(project.preset("green").fill, "00FF00");
    // Green sets no size, so bold's comes up through the chain.
    EXPECT_EQ(project.preset("green").size, CaptionStyle::bold().size);
    EXPECT_EQ(project.preset("lost"), styleOf("lost", "nowhere").over(CaptionStyle::pop()));
}

TEST(CaptionPresets, LoopingBasesStopAfterEightSteps) {
    Project project;
    CaptionStyle one = styleOf("one", "two");
    one.size = 1;
    CaptionStyle two = styleOf("two", "one");
    two.stroke = 2;
    project.styles = {one, two};
    CaptionStyle expected = CaptionStyle::pop();
    // Rebuilds the loop from the inside out: depth 8 is one, laid over pop, then two at 7, and so
    // on up to one at depth 0, nine layers in all.
    for (int depth = 8; depth >= 0; --depth) expected = (depth % 2 == 0 ? one : two).over(expected);
    EXPECT_EQ(project.preset("one"), expected);
    EXPECT_EQ(project.preset("one").size, 1);
    EXPECT_EQ(project.preset("one").stroke, 2);
    // Starting at depth 8 leaves no step for the base, so two is not consulted.
    EXPECT_EQ(project.preset("one", 8), one.over(CaptionStyle::pop()));
}

TEST(CaptionPresets, AVideosStyleLiesOverItsBaseOrTheProjectStyle) {
    Project project;
    CaptionStyle projectStyle = styleOf(std::nullopt, "boxed");
    projectStyle.upper = true;
    project.captionStyle = projectStyle;
    const CaptionStyle projectResolved = projectStyle.over(CaptionStyle::boxed().over(CaptionStyle::pop()));

    EXPECT_EQ(project.captionStyleFor(Video{.number = 1}), projectResolved);

    CaptionStyle ownStory = styleOf(std::nullopt, "story");
    ownStory.size = 70;
    // A video style with a base of its own bypasses the project style entirely.
    EXPECT_EQ(project.captionStyleFor(videoWithStyle(ownStory)),
              ownStory.over(CaptionStyle::story().over(CaptionStyle::pop())));

    CaptionStyle ownPlain;
    ownPlain.fill = "123456";
    const CaptionStyle laid = project.captionStyleFor(videoWithStyle(ownPlain));
    // Without a base it lies over the resolved project style: upper comes from there, while the
    // fill is its own.
    EXPECT_EQ(laid, ownPlain.over(projectResolved));
    EXPECT_EQ(laid.upper, true);
    EXPECT_EQ(laid.fill, "123456");
}

}  // namespace
}  // namespace tarvi
