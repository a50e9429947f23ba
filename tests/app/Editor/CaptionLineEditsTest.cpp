/*
 * Checks the edits made to one caption line's override: writing it into the list, breaking it into
 * pieces, resetting and setting their times, and the checks on whether times fit. Each edit
 * changes a CaptionLine in place, and write alone also works on the list around it. Mostly whole
 * values are compared, so a field changed by accident fails too.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/Editor/CaptionLineEdits.h"

namespace tarvi {
namespace {

using Piece = CaptionLine::Piece;
const Uuid line = Uuid::random();
const Uuid other = Uuid::random();

TEST(CaptionLineEdits, WritingPutsTheLinesOneOverrideLast) {
    Captions captions;
    // The line has two overrides. The edit builds on the first, so big stays, while the later one
    // goes along with its hidden mark.
    captions.lines = {{.line = line, .big = true}, {.line = other, .hidden = true}, {.line = line, .hidden = true}};
    CaptionLineEdits::write(captions, line, [](CaptionLine& each) { each.stress = std::vector<std::int64_t>{1}; }, false);
    EXPECT_EQ(captions.lines, (std::vector<CaptionLine>{{.line = other, .hidden = true},
                                                        {.line = line, .big = true, .stress = std::vector<std::int64_t>{1}}}));

    // Unsetting the last field removes the override; a live write keeps it even when empty.
    CaptionLineEdits::write(captions, line, [](CaptionLine& each) { each = CaptionLine{.line = each.line}; }, false);
    EXPECT_EQ(captions.lines, (std::vector<CaptionLine>{{.line = other, .hidden = true}}));
    // No override is left for the line here, so the live write adds one holding just the id.
    CaptionLineEdits::write(captions, line, [](CaptionLine&) {}, true);
    EXPECT_EQ(captions.lines.back(), CaptionLine{.line = line});
}

TEST(CaptionLineEdits, BreakingTrimsTheTextsAndDropsOldPieceMarks) {
    // Spaces and tabs go from both ends and blank texts are dropped, but the line break in "c\n"
    // stays.
    EXPECT_EQ(CaptionLineEdits::pieceTexts({"a", " \tb \t", "c\n", "  ", ""}), (std::vector<std::string>{"a", "b", "c\n"}));
    CaptionLine timed{.line = line,
                      .pieces = std::vector{Piece{.text = "x", .until = 0.4, .big = true}, Piece{.text = "y"}},
                      .start = 1,
                      .end = 3};
    CaptionLineEdits::breakInto(timed, {"a", "b"});
    EXPECT_EQ(timed.pieces, (std::vector{Piece{.text = "a"}, Piece{.text = "b"}}));
    EXPECT_EQ(timed.start, 1);
    EXPECT_EQ(timed.end, 3);
    // A single text is no break, so pieces becomes unset, not a list of one.
    CaptionLineEdits::breakInto(timed, {"only"});
    EXPECT_FALSE(timed.pieces);
}

TEST(CaptionLineEdits, ResettingTimingKeepsTextsAndMarks) {
    CaptionLine timed{.line = line,
                      .pieces = std::vector{Piece{.text = "x", .until = 0.4, .big = true}, Piece{.text = "y", .until = 0.9}},
                      .start = 1,
                      .end = 3};
    CaptionLineEdits::resetTiming(timed);
    EXPECT_EQ(timed, (CaptionLine{.line = line, .pieces = std::vector{Piece{.text = "x", .big = true}, Piece{.text = "y"}}}));
}

TEST(CaptionLineEdits, MeetsAndTimesMustFit) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::size_t texts;
        std::vector<double> meets;
        bool fits;
    };
    // Meets number one fewer than the texts, never fall, and keep off both ends: 0.03 fits, 0.02
    // and 0.98 do not. Equal meets are allowed.
    for (const auto& [texts, meets, fits] :
         {Case{3, {0.5, 0.4}, false}, Case{2, {0.02}, false}, Case{2, {0.98}, false}, Case{3, {0.5}, false},
          Case{0, {}, false}, Case{3, {0.5, 0.5}, true}, Case{2, {0.03}, true}, Case{1, {}, true}, Case{2, {nan}, false}})
        EXPECT_EQ(CaptionLineEdits::meetsFit(texts, meets), fits) << texts << " " << meets.size();
    EXPECT_FALSE(CaptionLineEdits::timesFit(10, 10.05));
    EXPECT_TRUE(CaptionLineEdits::timesFit(0, 0.1));
    // The length here is infinite, so a check for the shortest length alone would let it pass.
    EXPECT_FALSE(CaptionLineEdits::timesFit(-std::numeric_limits<double>::infinity(), 5));
    EXPECT_FALSE(CaptionLineEdits::timesFit(nan, 5));
}

TEST(CaptionLineEdits, RetimingKeepsMatchingPiecesAndRebuildsOthers) {
    CaptionLine marked{.line = line, .pieces = std::vector{Piece{.text = "x", .big = true}, Piece{.text = "y", .until = 0.2}}};
    // Two texts match the two pieces in number, so the pieces keep their own texts and marks. The
    // last has no meet after it and loses its until.
    CaptionLineEdits::retime(marked, {"ignored", "texts"}, {0.6});
    EXPECT_EQ(marked.pieces, (std::vector{Piece{.text = "x", .until = 0.6, .big = true}, Piece{.text = "y"}}));
    // Three texts against two pieces rebuild the list, and big is lost.
    CaptionLineEdits::retime(marked, {"a", "b", "c"}, {0.5, 0.5});
    EXPECT_EQ(marked.pieces, (std::vector{Piece{.text = "a", .until = 0.5}, Piece{.text = "b", .until = 0.5}, Piece{.text = "c"}}));
    CaptionLine bare{.line = line};
    CaptionLineEdits::retime(bare, {"all"}, {});
    EXPECT_EQ(bare.pieces, std::vector{Piece{.text = "all"}});
}

}  // namespace
}  // namespace tarvi
