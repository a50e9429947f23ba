/*
 * Checks videos, their cuts and the ideas they can come from: tags, lengths, generated cuts and
 * the JSON form of each. Lengths are sums over cuts, worked out the same way for a video and an
 * idea. Decoding tests complete a shared text with an aspect, and expect an error when a required
 * key is missing. The last test ties the parts together by sending a filled-in video and idea
 * through JSON and back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Format/VideoJson.h"
#include "support/JsonText.h"

namespace tarvi {
namespace {

// Stops before the aspect and the closing brace, so each test supplies both.
constexpr const char* videoStart =
    R"({"id":"11111111-2222-4333-8444-555555555555","number":2,"title":"T","cuts":[])";

// The number is not padded, unlike in clip tags: 7 gives V7, not V07.
TEST(Video, Tags) {
    EXPECT_EQ((Video{.number = 7}).tag(), "V7");
    EXPECT_EQ((Video{.number = 7, .part = "b"}).tag(), "V7b");
    EXPECT_EQ((Video{.number = 10}).tag(), "V10");
}

TEST(Video, LengthAddsCutLengths) {
    const Uuid source = Uuid::random();
    Video video{.number = 1};
    EXPECT_EQ(video.length(), 0);
    video.cuts = {Cut{.source = source, .start = 1, .end = 3}, Cut{.source = source, .start = 10, .end = 12.5}};
    EXPECT_DOUBLE_EQ(video.length(), 4.5);
    // A cut that ends before it starts has a negative length and is subtracted, not skipped: 2 +
    // 2.5 - 1 gives 3.5.
    video.cuts.push_back(Cut{.source = source, .start = 5, .end = 4});
    EXPECT_DOUBLE_EQ(video.cuts.back().length(), -1);
    EXPECT_DOUBLE_EQ(video.length(), 3.5);
    EXPECT_DOUBLE_EQ((Idea{.cuts = video.cuts}).length(), 3.5);
}

// The file holds the ratio, not the name used in code, so horizontal is refused where 16:9 is
// read. The expected list also fixes the order in which the cases are listed.
TEST(Video, AspectIsStoredByItsRatio) {
    std::vector<std::string> texts;
    for (const auto aspect : allCases<Video::Aspect>()) texts.emplace_back(rawValue(aspect));
    EXPECT_EQ(texts, (std::vector<std::string>{"9:16", "16:9", "1:1", "4:5"}));
    EXPECT_EQ(decodeFrom(std::string(videoStart) + R"(,"aspect":"16:9"})", decodeVideo).aspect,
              Video::Aspect::horizontal);
    EXPECT_THROW(decodeFrom(std::string(videoStart) + R"(,"aspect":"horizontal"})", decodeVideo), json::DecodeError);
}

// An unset look stays unset through decoding and encoding; it is not filled in with a default one.
TEST(Video, NewVideoWritesItsRequiredKeysAndNoLook) {
    const Video video{.number = 3, .title = "New", .aspect = Video::Aspect::square};
    const auto encoded = encode(video);
    EXPECT_EQ(keysOf(encoded), (std::vector<std::string>{"aspect", "cuts", "id", "number", "title"}));
    EXPECT_EQ(encoded["cuts"], json::Value::array());
    const auto decoded = decodeFrom(std::string(videoStart) + R"(,"aspect":"9:16"})", decodeVideo);
    EXPECT_FALSE(decoded.look);
    EXPECT_FALSE(encode(decoded).contains("look"));
    EXPECT_THROW(decodeFrom(R"({"id":"11111111-2222-4333-8444-555555555555","number":2,"title":"T","aspect":"9:16"})",
                            decodeVideo),
                 json::DecodeError);
}

// Unset and false are different values for muted, so a cut with an explicit false does not equal
// one that never had the key.
TEST(Video, CutsKeepAbsentApartFromFalse) {
    const auto cut = decodeFrom(
        R"({"id":"11111111-2222-4333-8444-555555555555","source":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","start":0,"end":1})",
        decodeCut);
    EXPECT_FALSE(cut.role);
    EXPECT_FALSE(cut.generator);
    EXPECT_FALSE(cut.muted);
    Cut mutedFalse = cut;
    mutedFalse.muted = false;
    EXPECT_NE(cut, mutedFalse);
    EXPECT_THROW(decodeFrom(R"({"source":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","start":0,"end":1})", decodeCut),
                 json::DecodeError);
}

TEST(Video, GeneratedCutsLastAtLeastATenth) {
    struct Case {
        double length;
        double end;
    };
    // The lower bound of 0.1 also catches negative lengths and NaN, so a generated cut always has
    // a usable, positive end.
    for (const auto& [length, end] : {Case{0.05, 0.1}, Case{3, 3}, Case{-2, 0.1}, Case{std::nan(""), 0.1}}) {
        const Cut cut = Cut::generated("title-card", 2, std::nullopt, length);
        EXPECT_EQ(cut.start, 0);
        EXPECT_EQ(cut.end, end) << length;
        EXPECT_EQ(cut.generator, (Generator{.playbook = "title-card", .version = 2}));
        EXPECT_NE(cut.source, cut.id);
    }
    // A generated cut has no footage behind it, so its source is a fresh id, different from its
    // own id and from that of other generated cuts.
    EXPECT_NE(Cut::generated("p", 1, std::nullopt, 1).source, Cut::generated("p", 1, std::nullopt, 1).source);
}

TEST(Video, RunsAndIdeasRoundTrip) {
    Video video{.number = 4, .part = "a", .title = "Jump", .aspect = Video::Aspect::portrait};
    video.cuts.push_back(Cut::generated("p", 1, std::map<std::string, std::string>{{"text", "Hi"}}, 2));
    video.cuts.push_back(Cut{.source = Uuid::random(), .start = 1, .end = 3, .muted = true});
    video.look = Look();
    // Run needs its namespace here because the test class inherits a Run() function from gtest,
    // which would be found first. Before a double colon, as in Run::By, functions are ignored and
    // the short name works.
    video.ran(KitId::look, tarvi::Run{.at = Date{5}, .by = Run::By::app, .with = "m"});
    // A second run for the same kit id does not add an entry, so the size stays 1.
    video.ran(KitId::look, tarvi::Run{.at = Date{6}, .by = Run::By::mcp});
    EXPECT_EQ(video.runs->size(), 1u);
    EXPECT_EQ(decodeFrom(encode(video).dump(), decodeVideo), video);

    const Idea idea{.title = "t", .hook = "h", .why = "w", .format = "story",
                    .cuts = {Cut{.source = Uuid::random(), .start = 0, .end = 2, .role = "payoff"}},
                    .run = tarvi::Run{.at = Date{1}, .by = Run::By::app}};
    EXPECT_EQ(decodeFrom(encode(idea).dump(), decodeIdea), idea);
    Idea twin = idea;
    // With all else copied, a new id is enough to make two ideas unequal.
    twin.id = Uuid::random();
    EXPECT_NE(idea, twin);
    EXPECT_THROW(decodeFrom(R"({"id":"11111111-2222-4333-8444-555555555555","title":"t","hook":"h","why":"w"})",
                            decodeIdea),
                 json::DecodeError);
}

}  // namespace
}  // namespace tarvi
