/*
 * Checks how transcripts, with their lines and notes, are written to JSON and read back. Both
 * lists are required even when empty, and a fault in one line or note refuses the whole
 * transcript. Ids are part of equality and survive the round trip, as does the stored order of
 * lines. Compact output is compared as exact text, so key order and number format are pinned as
 * well.
 */
#include <gtest/gtest.h>

#include "core/Format/TranscriptJson.h"
#include "support/JsonText.h"

namespace tarvi {
namespace {

constexpr const char* lineId = "5B2E0C1D-8F3A-4B6C-9D7E-1A2B3C4D5E6F";

TEST(Transcript, EmptyTranscriptEncodesBothEmptyLists) {
    EXPECT_EQ(json::dump(encode(Transcript()), json::Style::compact), R"({"lines":[],"notes":[]})");
}

TEST(Transcript, DecodingNeedsEveryRequiredKey) {
    const std::string line = std::string(R"({"id":")") + lineId + R"(","start":1,"end":2,"text":"hi"})";
    struct Case {
        std::string text;
        bool decodes;
    };
    // Each refused case has one fault: a list that is missing, null or an object, a line or note
    // without text, an id that is no UUID, or a number where the gone flag needs true or false.
    for (const auto& [text, decodes] : {
             Case{R"({"lines":[],"notes":[]})", true},
             Case{R"({"lines":[]})", false},
             Case{R"({"notes":[]})", false},
             Case{R"({"lines":null,"notes":[]})", false},
             Case{R"({"lines":{},"notes":[]})", false},
             Case{R"({"lines":[)" + line + R"(],"notes":[]})", true},
             Case{std::string(R"({"lines":[{"id":")") + lineId + R"(","start":1,"end":2}],"notes":[]})", false},
             Case{R"({"lines":[{"id":"nope","start":1,"end":2,"text":"hi"}],"notes":[]})", false},
             Case{std::string(R"({"lines":[{"id":")") + lineId + R"(","start":1,"end":2,"text":"hi","gone":1}],"notes":[]})",
                  false},
             Case{std::string(R"({"lines":[],"notes":[{"id":")") + lineId + R"(","start":1,"end":2}]})", false},
         }) {
        if (decodes)
            EXPECT_NO_THROW(decodeFrom(text, decodeTranscript)) << text;
        else
            EXPECT_THROW(decodeFrom(text, decodeTranscript), json::DecodeError) << text;
    }
}

// The flag has three states. Null and a missing key both read as unset and are written back
// without the key, whereas an explicit false is kept.
TEST(Transcript, GoneFlagKeepsAbsentApartFromFalse) {
    const std::string base = std::string(R"({"id":")") + lineId + R"(","start":1.5,"end":2,"text":"hi")";
    struct Case {
        std::string extra;
        std::optional<bool> gone;
        std::string writtenBack;
    };
    for (const auto& [extra, gone, writtenBack] : {
             Case{"", std::nullopt, ""},
             Case{R"(,"gone":null)", std::nullopt, ""},
             Case{R"(,"gone":false)", false, R"("gone":false,)"},
             Case{R"(,"gone":true)", true, R"("gone":true,)"},
         }) {
        const Line line = decodeFrom(base + extra + "}", decodeLine);
        EXPECT_EQ(line.gone, gone) << extra;
        // Keys come out in alphabetical order, which puts gone between end and id. The end was
        // read as the integer 2 and is written as 2.0, since times are held as floating point.
        EXPECT_EQ(json::dump(encode(line), json::Style::compact),
                  R"({"end":2.0,)" + writtenBack + R"("id":")" + lineId + R"(","start":1.5,"text":"hi"})")
            << extra;
    }
    Line present = decodeFrom(base + "}", decodeLine);
    Line notGone = present;
    notGone.gone = false;
    // Both have the same id, so the flag alone makes them differ: unset does not equal false.
    EXPECT_NE(present, notGone);
}

TEST(Transcript, LinesKeepTheirStoredOrderAndFreshIds) {
    // The later line is stored first to show that neither writing nor reading sorts by time.
    const Line late{.start = 10, .end = 11, .text = "later"};
    const Line early{.start = 1, .end = 2, .text = "earlier"};
    const Transcript transcript{.lines = {late, early}};
    const auto back = decodeFrom(json::dump(encode(transcript), json::Style::compact), decodeTranscript);
    EXPECT_EQ(back, transcript);
    EXPECT_EQ(back.lines[0].text, "later");
    EXPECT_NE(back, (Transcript{.lines = {early, late}}));

    // Every new line or note draws its own id, so two built from the same values are still
    // unequal. Copy one if an equal one is needed.
    EXPECT_NE((Line{.start = 1, .end = 2, .text = "a"}), (Line{.start = 1, .end = 2, .text = "a"}));
    EXPECT_NE((Note{.start = 1, .end = 2, .text = "a"}), (Note{.start = 1, .end = 2, .text = "a"}));
}

}  // namespace
}  // namespace tarvi
