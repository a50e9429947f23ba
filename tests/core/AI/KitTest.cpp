/*
 * Checks the table of kits, the prompts made from its rows, and the runs that clips and videos
 * remember for each kit. A prompt joins a kit's fixed wording with what was picked and, where the
 * kit takes them, the owner's own words. A run holds a time, who ran it and with what, and is put
 * into words with the kit's name for the deed.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/AI/Kit.h"
#include "core/AI/Run.h"
#include "core/Format/Clip.h"
#include "core/Format/Video.h"
#include "support/ScopedEnvironment.h"

namespace tarvi {
namespace {

// Both prompts compared whole below end in this; the leading space parts it from the kit's own
// sentences.
const std::string tail =
    " Work from words; look at pictures only where words cannot tell you. Each change is one undo step for me.";

TEST(Toolkit, OneRowPerKitInKitOrder) {
    ASSERT_EQ(Toolkit::kits().size(), allCases<KitId>().size());
    for (const KitId id : allCases<KitId>()) EXPECT_EQ(Toolkit::kit(id).id, id);
    // Raw values match exactly, including case.
    EXPECT_EQ(fromRawValue<KitId>("cutToInstruction"), KitId::cutToInstruction);
    EXPECT_EQ(fromRawValue<KitId>("CutToInstruction"), std::nullopt);
    EXPECT_EQ(fromRawValue<KitId>("cut to instruction"), std::nullopt);
    EXPECT_FALSE(Toolkit::kit(KitId::makePlaybook).inApp);
    EXPECT_FALSE(Toolkit::kit(KitId::transcribe).overMCP);
    EXPECT_EQ(Toolkit::kit(KitId::notesFromFrames).scope, Kit::Scope::stretch);
}

TEST(Kit, PromptPutsInThePickedAndTheOwnersWords) {
    const Kit& describe = Toolkit::kit(KitId::describeClips);
    EXPECT_EQ(describe.prompt("C03, C05"),
              "In Tarvi, describe clips C03, C05: read their lines and notes, and give each a title, a summary of two "
              "or three sentences, its energy and kind, the line that sums it up, and what you could not make out." +
                  tail);

    const Kit& cut = Toolkit::kit(KitId::cutToInstruction);
    // The owner's words lose the blanks and the newline around them, so the full stop follows
    // straight on.
    EXPECT_EQ(cut.prompt("V2", "  a short recap\n"),
              "In Tarvi, make a video from V2 to this: a short recap. Read the clips' descriptions, read the lines you "
              "need, and cut it by line id." +
                  tail);
    // Words of blanks alone count as none given: both cases get the placeholder.
    for (const std::optional<std::string_view> blank : {std::optional<std::string_view>("   "),
                                                        std::optional<std::string_view>()})
        EXPECT_NE(cut.prompt("V2", blank).find("to this: (say what you want)."), std::string::npos);

    // This kit has no place for the owner's words, so "louder" changes nothing.
    EXPECT_EQ(Toolkit::kit(KitId::sound).prompt("V2", "louder"), Toolkit::kit(KitId::sound).prompt("V2"));
    EXPECT_NE(Toolkit::kit(KitId::makePlaybook).prompt("V1", "neon").find("for V1: neon. Draft"), std::string::npos);
}

TEST(Run, SaidNamesTheKitTheTimeAndTheAssistant) {
    // The time is told in the local zone. tzset() makes the C library read the new TZ, so it has
    // to come after the variable is set and before said().
    const ScopedEnvironment zone("TZ", "UTC");
    ::tzset();
    const Date at = Date::fromUnix(1772892309);  // 2026-03-07 14:05:09 UTC
    // In a test body plain Run would find the member function of testing::Test, hence tarvi::Run.
    // Before :: functions are passed over, so Run::By needs no such help.
    const std::string byApp = tarvi::Run{.at = at, .by = Run::By::app, .with = "a/b"}.said(KitId::describeClips);
    EXPECT_TRUE(byApp.starts_with("Described 7 Mar")) << byApp;
    EXPECT_TRUE(byApp.ends_with("14:05")) << byApp;
    const tarvi::Run byAssistant{.at = at, .by = Run::By::mcp};
    // "Described " is 10 characters long, so what is left is the date and time, worded alike for
    // both runs.
    EXPECT_EQ(byAssistant.said(KitId::look), "Looked over " + byApp.substr(10) + " by MCP");
}

TEST(Run, ClipsAndVideosKeepTheLastRunOfEachKit) {
    Clip clip;
    EXPECT_EQ(clip.lastRun(KitId::transcribe), std::nullopt);
    const tarvi::Run first{.at = Date{1}, .by = Run::By::app, .with = "m"};
    const tarvi::Run second{.at = Date{2}, .by = Run::By::mcp};
    // Runs are kept by kit: another kit's run leaves this one in place, while a second run of the
    // same kit, as on the video below, replaces the first.
    clip.ran(KitId::transcribe, first);
    clip.ran(KitId::describeClips, second);
    EXPECT_EQ(clip.lastRun(KitId::transcribe), first);
    EXPECT_EQ(clip.lastRun(KitId::describeClips), second);
    Video video;
    video.ran(KitId::look, first);
    video.ran(KitId::look, second);
    EXPECT_EQ(video.lastRun(KitId::look), second);
    EXPECT_EQ(video.lastRun(KitId::sound), std::nullopt);
}

}  // namespace
}  // namespace tarvi
