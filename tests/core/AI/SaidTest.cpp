/*
 * Checks how Said turns a project's transcripts into tagged pieces and how those tags lead back to
 * footage. The fixture sets up one source under two clips; a test first adds lines and notes or
 * changes the clips, and builds the Said after that. Said is then used in both directions: tags
 * and ranges given as JSON become pieces and cuts, while existing cuts are traced back to the
 * pieces they cover, so that trims and generated cuts carry over into a new list.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/AI/Said.h"

namespace tarvi {
namespace {

using json::Value;

// A source with clip C14 over 0…20 s and clip C15 over 20…40 s; each added line lasts one second.
class SaidTest : public ::testing::Test {
protected:
    Project project;
    Uuid source = Uuid::random();

    SaidTest() {
        project.sources.push_back(Source{.id = source, .path = "/footage/match.mov"});
        project.clips.push_back(Clip{.number = 14, .source = source, .start = 0, .end = 20});
        project.clips.push_back(Clip{.number = 15, .source = source, .start = 20, .end = 40});
    }

    // The reference is good until the next line is added.
    Line& addLine(double start, std::optional<bool> gone = std::nullopt) {
        // Indexing makes the transcript if the source has none yet, so a test can add its first
        // line without any set-up.
        auto& lines = project.transcripts[source].edit().lines;
        lines.push_back(Line{.start = start, .end = start + 1, .text = "line at " + std::to_string(start), .gone = gone});
        return lines.back();
    }
    // As with lines, the reference is good until the next note is added.
    Note& addNote(double start) {
        auto& notes = project.transcripts[source].edit().notes;
        notes.push_back(Note{.start = start, .end = start + 1, .text = "seen"});
        return notes.back();
    }
    // Lines starting at 1, 3, 5, … s: C14.01 … C14.05.
    void addFiveLines() {
        for (double start : {1.0, 3.0, 5.0, 7.0, 9.0}) addLine(start);
    }
    // The role key is left out when no role is given, which keeps a missing role apart from an
    // empty one.
    static Value range(const char* from, const char* to, std::optional<std::string> role = std::nullopt) {
        Value object = {{"from", from}, {"to", to}};
        if (role) object["role"] = *role;
        return object;
    }
    static Cut cutOver(const Uuid& source, double start, double end) {
        return Cut{.source = source, .start = start, .end = end};
    }
    static Cut generated(const char* playbook) { return Cut::generated(playbook, 1, std::nullopt, 2); }
};

TEST_F(SaidTest, TagsAreReadInEveryAcceptedForm) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"c14.3", "C14.03"},
        {"C14.03", "C14.03"},
        {" C014.003 ", "C14.03"},
        {"\tC14.03 ", "C14.03"},
        {"C7A.N2", "C07a.n2"},
        {"c14b.n01", "C14b.n1"},
        {"c140.12", "C140.12"},
        {"c14.+3", "C14.03"},
        {"c14.n-2", "C14.n-2"},
        {"c14.+-3", std::nullopt},
        {"c+14.03", std::nullopt},
        {"C14", std::nullopt},
        {"clip14.03", std::nullopt},
        {"c14-2.03", std::nullopt},
        {"c14.x", std::nullopt},
        {"c14.n", std::nullopt},
        {"c14.", std::nullopt},
        {"c.03", std::nullopt},
        {"d14.03", std::nullopt},
        {"c14.03\n", std::nullopt},
        {"c99999999999999999999.01", std::nullopt},
        {"c14.99999999999999999999", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, tag] : cases) EXPECT_EQ(Said::tag(text), tag) << text;
}

TEST_F(SaidTest, NothingIsFoundWithoutTranscripts) {
    const Said said(project);
    EXPECT_TRUE(said.byTag.empty());
    EXPECT_TRUE(said.byClip.empty());
    const Value tag = "C14.01";
    EXPECT_EQ(said.piece(&tag), nullptr);
    // A range naming unknown tags is dropped quietly and does not throw.
    EXPECT_TRUE(said.cuts(Value::array({range("C14.01", "C14.01")})).empty());
}

TEST_F(SaidTest, PiecesCarryTheirClipAndKeepLinesBeforeNotesAtEqualStarts) {
    // The note goes in before the line that starts at the same time, so the order expected below
    // cannot come from the order of adding.
    const Uuid note = addNote(5).id;
    const Uuid late = addLine(5).id;
    const Uuid early = addLine(1).id;
    const Uuid later = addLine(25).id;  // in C15
    addLine(50);                      // outside every clip: no piece
    const Said said(project);

    ASSERT_EQ(said.byClip.size(), 2u);
    const auto& c14 = said.byClip.at(project.clips[0].id);
    ASSERT_EQ(c14.size(), 3u);
    EXPECT_EQ(c14[0].id, early);
    EXPECT_EQ(c14[1].id, late);
    EXPECT_EQ(c14[2].id, note);
    // Notes are numbered apart from lines: this is the third piece of the clip but its first note.
    EXPECT_EQ(c14[2].tag, "C14.n1");
    EXPECT_TRUE(c14[2].note);
    EXPECT_EQ(said.byClip.at(project.clips[1].id).front().id, later);
    // Three pieces in C14 and one in C15; the line at 50 s adds none.
    EXPECT_EQ(said.byTag.size(), 4u);
    const Said::Piece& piece = said.byTag.at("C15.01");
    EXPECT_EQ(piece.clip, project.clips[1].id);
    EXPECT_EQ(piece.source, source);
    EXPECT_EQ(piece.text, "line at 25.000000");
}

TEST_F(SaidTest, ALineUnderTwoClipsHasOnePieceUnderItsTag) {
    project.clips.push_back(Clip{.number = 16, .source = source, .start = 0, .end = 40});
    addLine(3);
    const Said said(project);
    EXPECT_EQ(said.byTag.size(), 1u);
    // Both C14 and C16 cover the line at 3 s. The expected tag is read from the project, so the
    // test does not fix which of the two clips gives it.
    EXPECT_TRUE(said.byTag.contains(project.tags(source).begin()->second));
}

TEST_F(SaidTest, TheFirstOfTwoClipsWithOneTagHoldsIt) {
    project.clips[1].number = 14;  // a second C14 over 20…40 s
    // The line lies within the second clip's span, yet its piece is expected under the first,
    // because both clips share the tag C14.
    addLine(25);
    const Said said(project);
    ASSERT_EQ(said.byClip.size(), 1u);
    EXPECT_EQ(said.byTag.at("C14.01").clip, project.clips[0].id);
}

TEST_F(SaidTest, GonePiecesAreKeptButNotFound) {
    addLine(1);
    addLine(3, true);
    const Said said(project);
    ASSERT_EQ(said.byClip.begin()->second.size(), 2u);
    // The piece stays in the maps with its gone mark, while piece() below answers null for the
    // same tag.
    EXPECT_TRUE(said.byTag.at("C14.02").gone);
    const Value gone = "c14.2";
    const Value present = "c14.1";
    // A JSON number is no tag, even when its digits look like one.
    const Value number = 14.01;
    EXPECT_EQ(said.piece(&gone), nullptr);
    ASSERT_NE(said.piece(&present), nullptr);
    EXPECT_EQ(said.piece(&present)->tag, "C14.01");
    EXPECT_EQ(said.piece(&number), nullptr);
    // A null pointer is accepted and finds nothing, so a caller may pass on the result of a failed
    // key lookup.
    EXPECT_EQ(said.piece(nullptr), nullptr);
}

TEST_F(SaidTest, RangesBecomeCutsOnlyWhenTheyHold) {
    addFiveLines();
    // Index 2 is the line from 5 to 6 s, tagged C14.03.
    project.transcripts[source].edit().lines[2].gone = true;
    addLine(21);                   // C15.01
    // The returned reference is used at once to replace the usual end one second after the start.
    addLine(22.5).end = 22.7;      // C15.02, 0.2 s
    addLine(24).end = 24.3;        // C15.03, 0.3 s
    const Said said(project);

    const auto cuts = said.cuts(Value::array({
        range("C14.02", "C14.05", "setup"),  // over the gone line 3: holds
        range("C14.03", "C14.05"),           // begins on a gone line
        range("C14.05", "C14.02"),           // ends before it starts
        Value{{"from", "C14.01"}},           // no "to"
        range("C14.01", "C15.01"),           // across clips
        range("C15.02", "C15.02"),           // too short
        range("C15.03", "C15.03", ""),       // just long enough, empty role
    }));
    // The first and the last range survive, and a bad one beside them does not spoil them. The
    // shortest length allowed lies above the 0.2 s of C15.02 and no higher than the 0.3 s of
    // C15.03.
    ASSERT_EQ(cuts.size(), 2u);
    EXPECT_EQ(cuts[0].source, source);
    // The cut runs from the start of C14.02 at 3 s to the end of C14.05 at 10 s, straight over the
    // gone line between them.
    EXPECT_EQ(cuts[0].start, 3);
    EXPECT_EQ(cuts[0].end, 10);
    EXPECT_EQ(cuts[0].role, "setup");
    EXPECT_FALSE(cuts[0].generator);
    EXPECT_FALSE(cuts[0].muted);
    EXPECT_EQ(cuts[1].start, 24);
    // An empty role counts as none.
    EXPECT_FALSE(cuts[1].role);
    EXPECT_NE(cuts[0].id, cuts[1].id);

    // With a set of clips given, a range that would otherwise hold is dropped when its clip is not
    // in the set.
    const std::set<Uuid> onlyC15{project.clips[1].id};
    EXPECT_TRUE(said.cuts(Value::array({range("C14.01", "C14.02")}), &onlyC15).empty());
    EXPECT_EQ(said.cuts(Value::array({range("C15.01", "C15.01")}), &onlyC15).size(), 1u);
    // A lone range that is not inside an array gives nothing.
    EXPECT_TRUE(said.cuts(Value{{"from", "C14.01"}, {"to", "C14.02"}}).empty());
    // Unlike a range that does not hold, an element that is no object voids the whole list,
    // including the good range before it.
    EXPECT_TRUE(said.cuts(Value::array({range("C14.01", "C14.02"), Value("C14.01")})).empty());
}

TEST_F(SaidTest, EndsCountOnlyPiecesReachingMoreThanAMarginIn) {
    addFiveLines();  // [1,2] [3,4] [5,6] [7,8] [9,10]
    addNote(11);
    const Said said(project);

    const auto ends = said.ends(cutOver(source, 1.96, 11.06));
    ASSERT_TRUE(ends);
    EXPECT_EQ(ends->first.tag, "C14.02");  // line 1 reaches only 0.04 s in
    EXPECT_EQ(ends->last.tag, "C14.n1");
    const auto touching = said.ends(cutOver(source, 1.9, 8.96));
    ASSERT_TRUE(touching);
    EXPECT_EQ(touching->first.tag, "C14.01");
    EXPECT_EQ(touching->last.tag, "C14.04");
    EXPECT_FALSE(said.ends(cutOver(source, 50, 60)));
    EXPECT_FALSE(said.ends(cutOver(Uuid::random(), 0, 20)));
}

TEST_F(SaidTest, KeepingTrimsTakesTheFirstOldCutOverTheSameLines) {
    addFiveLines();
    const Said said(project);
    Cut trimmed = cutOver(source, 2.8, 6.4);
    trimmed.role = "setup";
    trimmed.muted = true;
    const Cut second = cutOver(source, 2.9, 6.3);
    Cut fresh = cutOver(source, 3, 6);  // same lines 2 to 3
    Cut freshWithRole = fresh;
    // Copying fresh copied its id too; a new one is needed to tell the two results apart.
    freshWithRole.id = Uuid::random();
    freshWithRole.role = "payoff";
    const Cut elsewhere = cutOver(source, 7, 10);
    const Cut silent = cutOver(source, 50, 60);

    const auto kept = said.keepingTrims({fresh, freshWithRole, elsewhere, silent}, {trimmed, second});
    ASSERT_EQ(kept.size(), 4u);
    // The new cut keeps its own id and takes the edges, the role and the mute of the old one.
    EXPECT_EQ(kept[0].id, fresh.id);
    EXPECT_EQ(kept[0].start, 2.8);
    EXPECT_EQ(kept[0].end, 6.4);
    EXPECT_EQ(kept[0].role, "setup");
    EXPECT_EQ(kept[0].muted, true);
    EXPECT_EQ(kept[1].id, freshWithRole.id);
    EXPECT_EQ(kept[1].start, 2.8);
    // A role the new cut brings itself wins over the old cut's role.
    EXPECT_EQ(kept[1].role, "payoff");
    EXPECT_EQ(kept[2], elsewhere);
    EXPECT_EQ(kept[3], silent);
}

TEST_F(SaidTest, KeepingGeneratorsPutsPlaybookCutsBackInTheirPlaces) {
    addFiveLines();
    const Said said(project);
    const Cut g1 = generated("intro"), g2 = generated("title"), g3 = generated("card");
    const Cut a = cutOver(source, 1, 4), b = cutOver(source, 7, 10);
    const Cut bNew = cutOver(source, 7, 8), aNew = cutOver(source, 1, 2);

    // G1 and G2 opened the old list and open the new one, even though A, which followed them, now
    // comes last. G3 stood before B, so it goes before the new cut that holds B's first line.
    EXPECT_EQ(said.keepingGenerators({bNew, aNew}, {g1, g2, a, g3, b}),
              (std::vector<Cut>{g1, g2, g3, bNew, aNew}));
    // B's first line is in no new cut, and nothing follows G3 in the second list: both go last.
    EXPECT_EQ(said.keepingGenerators({aNew}, {g1, a, g3, b}), (std::vector<Cut>{g1, aNew, g3}));
    EXPECT_EQ(said.keepingGenerators({aNew}, {a, g3}), (std::vector<Cut>{aNew, g3}));
    // With no new cuts, the generated ones remain in their old order.
    EXPECT_EQ(said.keepingGenerators({}, {g1, g2}), (std::vector<Cut>{g1, g2}));
}

}  // namespace
}  // namespace tarvi
