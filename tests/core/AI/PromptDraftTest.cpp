/*
 * Lets a prompt show readable quoted names while the model gets tags. Putting items appends their
 * names to the text and remembers the tag behind each; writing swaps the names for tags in a
 * result of its own and leaves the shown text alone.
 */
#include <gtest/gtest.h>

#include "core/AI/PromptDraft.h"

namespace tarvi {
namespace {

TEST(PromptDraft, PutAppendsQuotedNamesAfterOneSpaceWhereNeeded) {
    const struct {
        const char* text;
        std::vector<PromptDraft::Item> items;
        const char* shown;
    } cases[] = {
        {"", {{"Intro", "C03"}}, "“Intro”"},
        {"Cut", {{"Intro", "C03"}}, "Cut “Intro”"},
        {"Cut ", {{"Intro", "C03"}}, "Cut “Intro”"},
        {"Cut\n", {{"Intro", "C03"}}, "Cut\n“Intro”"},
        {"Cut", {{"Intro", "C03"}, {"Ending", "V2"}}, "Cut “Intro”, “Ending”"},
        {"Cut", {}, "Cut "},
    };
    for (const auto& each : cases) {
        PromptDraft draft(each.text);
        draft.put(each.items);
        EXPECT_EQ(draft.text, each.shown);
    }
}

TEST(PromptDraft, WrittenReplacesNamesByTagsLongestFirst) {
    PromptDraft draft("Join");
    draft.put({{"Intro", "C03"}});
    // “Intro” already stands for C03, so the second clip of that name gets its tag added, while
    // C03 keeps the plain name.
    draft.put({{"Intro", "C07"}, {"Intro", "C03"}});
    EXPECT_EQ(draft.text, "Join “Intro” “Intro” (C07), “Intro”");
    EXPECT_EQ(draft.named, (std::vector<PromptDraft::Named>{{"“Intro”", "C03"}, {"“Intro” (C07)", "C07"}}));
    // With the shorter name replaced first, “Intro” (C07) would become C03 (C07).
    EXPECT_EQ(draft.written(), "Join C03 C07, C03");
    EXPECT_EQ(draft.text, "Join “Intro” “Intro” (C07), “Intro”");
}

TEST(PromptDraft, NamesTypedByHandCountAndDeletedOnesDoNothing) {
    PromptDraft draft;
    draft.put({{"Intro", "C03"}, {"Gone", "V9"}});
    draft.text = "“Intro” then “Intro” again";
    EXPECT_EQ(draft.written(), "C03 then C03 again");
}

}  // namespace
}  // namespace tarvi
