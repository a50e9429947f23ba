/*
 * Checks how caption styles get their ids, are changed in place, picked and replaced. A style with
 * an id is picked by reference, its id becoming the base of what is left, while one without an id
 * leaves nothing set.
 */
#include <gtest/gtest.h>

#include "app/Editor/CaptionStyleEdits.h"

namespace tarvi {
namespace {

TEST(CaptionStyleEdits, IdsComeFromNames) {
    EXPECT_EQ(CaptionStyleEdits::idFor("My Style"), "my-style");
    EXPECT_EQ(CaptionStyleEdits::idFor("Pop"), "pop");
    // Each space or underscore gives its own hyphen, so two spaces give two, and letters beyond
    // ASCII are lower-cased too.
    EXPECT_EQ(CaptionStyleEdits::idFor("Ääni  Två_1"), "ääni--två_1");
}

TEST(CaptionStyleEdits, AChangedTargetIsUnsetWhenEmptyOnlyWhereAsked) {
    std::optional<CaptionStyle> target;
    CaptionStyleEdits::change(target, [](CaptionStyle& style) { style.size = 70; }, true);
    EXPECT_EQ(target, CaptionStyle{.size = 70});
    CaptionStyleEdits::change(target, [](CaptionStyle& style) { style.size.reset(); }, true);
    EXPECT_EQ(target, std::nullopt);
    // Even an edit that does nothing turns the unset target into an empty style, which stays.
    CaptionStyleEdits::change(target, [](CaptionStyle&) {}, false);
    EXPECT_EQ(target, CaptionStyle{});
}

TEST(CaptionStyleEdits, PickingLeavesABareReferenceAndAddsUnknownStyles) {
    const CaptionStyle bold = CaptionStyle::bold();
    const CaptionStyle mine{.id = "mine", .size = 50};
    const CaptionStyle unnamed{.fill = "FF0000"};
    std::vector<CaptionStyle> saved;
    struct Case {
        std::optional<CaptionStyle> chosen;
        std::optional<CaptionStyle> left;
        std::size_t saved;
    };
    // The cases share one saved list, so order matters. "mine" with size 99 does not overwrite the
    // saved size 50, and the second unnamed style is neither added nor swapped in.
    for (const auto& [chosen, left, count] :
         {Case{std::nullopt, std::nullopt, 0}, Case{bold, CaptionStyle{.base = "bold"}, 0},
          Case{mine, CaptionStyle{.base = "mine"}, 1}, Case{mine, CaptionStyle{.base = "mine"}, 1},
          Case{CaptionStyle{.id = "mine", .size = 99}, CaptionStyle{.base = "mine"}, 1}, Case{unnamed, std::nullopt, 2},
          Case{CaptionStyle{.fill = "00FF00"}, std::nullopt, 2}}) {
        EXPECT_EQ(CaptionStyleEdits::pick(chosen, saved), left);
        EXPECT_EQ(saved.size(), count);
    }
    EXPECT_EQ(saved, (std::vector<CaptionStyle>{mine, unnamed}));
}

TEST(CaptionStyleEdits, ReplacingPutsTheStyleLast) {
    std::vector<CaptionStyle> styles{{.id = "a"}, {.size = 1}, {.id = "b"}, {.id = "a", .size = 2}};
    // Both styles called "a" go, and the one without an id stays.
    CaptionStyleEdits::replace(styles, {.id = "a", .size = 3});
    EXPECT_EQ(styles, (std::vector<CaptionStyle>{{.size = 1}, {.id = "b"}, {.id = "a", .size = 3}}));
}

}  // namespace
}  // namespace tarvi
