/*
 * Checks clips and bookmarks: the tags and titles derived from their fields, and their JSON form.
 * The decoding cases share a common JSON prefix and add the members under test. Required keys and
 * wrongly typed values must fail the decode, while optional fields that are null or missing read
 * as unset and are left out when written again. Recorded runs are held per kit, with a later run
 * taking the place of an earlier one.
 */
#include <gtest/gtest.h>

#include "core/Format/ClipJson.h"
#include "core/Format/Tags.h"
#include "support/JsonText.h"

namespace tarvi {
namespace {

// The object is left open on purpose. A test appends its own members, starting with a comma, and
// then the closing brace.
constexpr const char* clipStart =
    R"({"id":"11111111-2222-4333-8444-555555555555","number":5,"source":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE",)"
    R"("start":1,"end":4)";

TEST(Clip, TagsUseTwoDigitsForClipsAndPlainNumbersForBookmarks) {
    EXPECT_EQ(Tags::twoDigits(0), "00");
    EXPECT_EQ(Tags::twoDigits(9), "09");
    EXPECT_EQ(Tags::twoDigits(10), "10");
    // Two digits is a minimum width: 9 is padded to 09, but 100 keeps its three digits.
    EXPECT_EQ(Tags::twoDigits(100), "100");
    EXPECT_EQ((Clip{.number = 3}).tag(), "C03");
    EXPECT_EQ((Clip{.number = 3, .part = "a"}).tag(), "C03a");
    EXPECT_EQ((Clip{.number = 140}).tag(), "C140");
    EXPECT_EQ((Bookmark{.number = 3}).tag(), "B3");
    EXPECT_EQ((Bookmark{.number = 12}).tag(), "B12");
}

TEST(Clip, TitleComesFromTheNameAndTheDescribedTitle) {
    struct Case {
        std::optional<std::string> name;
        std::optional<std::string> described;
        std::string title;
    };
    // The name is trimmed and joined to the described title, or to the tag if there is none:
    // number 5 gives "Run · C05". Blank texts count as missing, so two blanks give the fallback.
    // The described title keeps its own spaces, hence the double space in "Run ·  Big jump".
    // Trimming covers tabs and wide Unicode spaces but not line breaks.
    for (const auto& [name, described, title] : {
             Case{std::nullopt, std::nullopt, "fallback"},
             Case{"   ", "  ", "fallback"},
             Case{"Run", std::nullopt, "Run · C05"},
             Case{"Run", "Big jump", "Run · Big jump"},
             Case{std::nullopt, "Big jump", "Big jump"},
             Case{" Run\t", " Big jump", "Run ·  Big jump"},
             Case{"\u00A0Run\u3000", std::nullopt, "Run · C05"},
             Case{"\nRun", std::nullopt, "\nRun · C05"},
         }) {
        Clip clip{.number = 5, .name = name};
        if (described) clip.summary = Clip::Summary{.title = *described, .summary = "s"};
        EXPECT_EQ(clip.title("fallback"), title) << name.value_or("<none>") << " / " << described.value_or("<none>");
    }
}

TEST(Clip, LengthMayBeNegative) {
    EXPECT_DOUBLE_EQ((Clip{.start = 2, .end = 5.5}).length(), 3.5);
    // The difference is not clamped at zero: 4 - 5 gives -1, so callers must expect a negative
    // length.
    EXPECT_DOUBLE_EQ((Clip{.start = 5, .end = 4}).length(), -1);
}

TEST(Clip, MarksAreRequiredAndOptionalsRoundTrip) {
    // Closing the prefix at once leaves marks out, and that alone fails the clip.
    EXPECT_THROW(decodeFrom(std::string(clipStart) + "}", decodeClip), json::DecodeError);
    const auto clip = decodeFrom(std::string(clipStart) + R"(,"marks":[],"rating":2,"summary":null})", decodeClip);
    EXPECT_TRUE(clip.marks.empty());
    EXPECT_EQ(clip.rating, 2);
    EXPECT_FALSE(clip.summary);
    const auto encoded = encode(clip);
    EXPECT_EQ(encoded["rating"], 2);
    // The null summary was read as unset, so its key does not come back.
    EXPECT_EQ(keysOf(encoded), (std::vector<std::string>{"end", "id", "marks", "number", "rating", "source", "start"}));
    EXPECT_EQ(decodeFrom(encoded.dump(), decodeClip), clip);
}

TEST(Clip, BadValuesFailTheClip) {
    // Each tail breaks one rule: a fractional rating, a mark given as text, a summary without a
    // title, an unknown runner, and a run without a time.
    for (const char* tail : {
             R"(,"marks":[],"rating":1.5})",
             R"(,"marks":["3"]})",
             R"(,"marks":[],"summary":{"summary":"no title"}})",
             R"(,"marks":[],"runs":{"describeClips":{"at":1,"by":"robot"}}})",
             R"(,"marks":[],"runs":{"describeClips":{"by":"app"}}})",
         })
        EXPECT_THROW(decodeFrom(std::string(clipStart) + tail, decodeClip), json::DecodeError) << tail;
}

TEST(Clip, SummaryLeavesAbsentFieldsOut) {
    const auto summary = decodeFrom(R"({"title":"t","summary":"s","energy":"hype","kind":null})", decodeClipSummary);
    EXPECT_FALSE(summary.kind);
    EXPECT_EQ(keysOf(encode(summary)), (std::vector<std::string>{"energy", "summary", "title"}));
}

TEST(Clip, RunsAreKeyedByKitAndReplaced) {
    Clip clip{.number = 1};
    // The type needs its namespace here because the test body sits in a class derived from
    // testing::Test, whose member function Run hides the plain name.
    const tarvi::Run first{.at = Date{10}, .by = Run::By::app, .with = "model-a"};
    const tarvi::Run second{.at = Date{20}, .by = Run::By::mcp};
    clip.ran(KitId::describeClips, first);
    clip.ran(KitId::describeClips, second);
    clip.ran(KitId::fixWords, first);
    ASSERT_TRUE(clip.runs);
    // Two runs of describeClips leave one entry, the second. Nothing of the first is merged in, so
    // its model name is gone.
    EXPECT_EQ(*clip.runs, (Runs{{"describeClips", second}, {"fixWords", first}}));
    const auto encoded = encode(clip);
    EXPECT_EQ(encoded["runs"]["describeClips"].dump(), R"({"at":20.0,"by":"mcp"})");
    EXPECT_EQ(decodeFrom(encoded.dump(), decodeClip), clip);
}

TEST(Clip, FreshIdsMakeEqualArgumentsUnequal) {
    const Uuid source = Uuid::random();
    // Each clip gets a new random id unless one is given, so equal arguments still make two
    // different clips.
    EXPECT_NE((Clip{.number = 1, .source = source, .start = 0, .end = 1}),
              (Clip{.number = 1, .source = source, .start = 0, .end = 1}));
}

TEST(Bookmark, PointWithoutEndOrNote) {
    const auto bookmark = decodeFrom(
        R"({"id":"11111111-2222-4333-8444-555555555555","number":3,"source":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE",)"
        R"("at":7.5,"note":null})",
        decodeBookmark);
    // Without an end, the bookmark marks a single moment at 7.5.
    EXPECT_FALSE(bookmark.end);
    EXPECT_FALSE(bookmark.note);
    EXPECT_EQ(keysOf(encode(bookmark)), (std::vector<std::string>{"at", "id", "number", "source"}));
}

}  // namespace
}  // namespace tarvi
