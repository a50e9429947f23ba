/*
 * Checks the JSON form of captions and the lookup of per-line overrides. A Captions value holds an
 * on switch, an optional style and a list of CaptionLine overrides, each tied to a line by its id.
 * Both on and lines must be present when reading, while unset optional fields are left out when
 * writing.
 */
#include <gtest/gtest.h>

#include "core/Format/CaptionsJson.h"
#include "support/JsonText.h"

namespace tarvi {
namespace {

TEST(Captions, DefaultIsOnWithNothingElse) {
    EXPECT_EQ(json::dump(encode(Captions()), json::Style::compact), R"({"lines":[],"on":true})");
}

TEST(Captions, OnAndLinesAreRequired) {
    EXPECT_THROW(decodeFrom(R"({"lines":[]})", decodeCaptions), json::DecodeError);
    EXPECT_THROW(decodeFrom(R"({"on":true})", decodeCaptions), json::DecodeError);
    EXPECT_EQ(decodeFrom(R"({"on":false,"lines":[]})", decodeCaptions), (Captions{.on = false}));
}

TEST(Captions, LineFindsTheFirstOverride) {
    const Uuid line = Uuid::random();
    // Two overrides share one id. The lookup returns the first, so big is true and the hidden one
    // behind it is not reached.
    const Captions captions{.lines = {CaptionLine{.line = Uuid::random()}, CaptionLine{.line = line, .big = true},
                                      CaptionLine{.line = line, .hidden = true}}};
    ASSERT_NE(captions.line(line), nullptr);
    EXPECT_EQ(captions.line(line)->big, true);
    EXPECT_EQ(captions.line(Uuid::random()), nullptr);
}

TEST(Captions, OverridesWriteOnlyWhatIsSet) {
    const CaptionLine bare{.line = Uuid::random()};
    EXPECT_EQ(keysOf(encode(bare)), std::vector<std::string>{"line"});
    // big is set to false on purpose: it must survive the round trip as a set value, not turn into
    // unset.
    const CaptionLine full{
        .line = Uuid::random(),
        .pieces = std::vector<CaptionLine::Piece>{CaptionLine::Piece{.text = "one", .until = 0.4, .stress = {{0}}},
                                                  CaptionLine::Piece{.text = "two", .move = Move{.enter = "drop"}}},
        .big = false,
        .stress = {{0, 9}},
        .move = Move{.from = Placement{.y = 0.2}},
        .start = 1.5,
        .end = 3,
    };
    const Captions captions{.style = CaptionStyle{.base = "bold"}, .lines = {bare, full}};
    EXPECT_EQ(decodeFrom(encode(captions).dump(), decodeCaptions), captions);
    // This piece sets neither until nor stress, so those keys are not written.
    EXPECT_EQ(keysOf(encode(full.pieces->at(1))), (std::vector<std::string>{"move", "text"}));
    // Stress entries must be whole numbers, so 1.5 fails the line.
    EXPECT_THROW(decodeFrom(R"({"line":"11111111-2222-4333-8444-555555555555","stress":[1.5]})", decodeCaptionLine),
                 json::DecodeError);
    // A piece without text is refused.
    EXPECT_THROW(decodeFrom(R"({"until":0.5})", decodeCaptionPiece), json::DecodeError);
}

}  // namespace
}  // namespace tarvi
