/*
 * Checks the text form in which dragged footage travels and the cuts it turns into when dropped.
 * Footage is one clip, several clips or a range of a source. text() writes it, read() gives it
 * back or nothing when the text does not fit, and of() chooses between one clip and all picked
 * ones. cuts() looks the ids up in the editor's project, so footage that reads well can still give
 * no cuts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/Editor/DraggedFootage.h"
#include "app/Support/EditorHarness.h"

namespace tarvi {
namespace {

// Both ids contain letters, so the tests can tell upper case from lower.
const Uuid a = *Uuid::parse("0f8fad5b-d9cb-469f-a165-70867728950e");
const Uuid b = *Uuid::parse("7c9e6679-7425-40de-944b-e07fc1f90ae7");

std::string lower(const Uuid& id) {
    std::string text = id.text();
    // std::tolower is undefined for negative values, which a plain char can have, hence the cast
    // to unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

DraggedFootage range(const Uuid& source, double lower, double upper) {
    return DraggedFootage(DraggedFootage::Range{source, {lower, upper}});
}

// Whole numbers keep a ".0", so 12 is written 12.0 and 1e20 in full. 0.0001 stays a plain decimal
// while 0.00005 becomes 5e-05. 2.3333333333333335 needs all its digits to read back as the same
// double, and each case is read back to show that nothing is lost.
TEST(DraggedFootage, WritesIdsUpperCaseAndBoundsAsTheirShortestExactText) {
    struct Case {
        DraggedFootage footage;
        std::string text;
    };
    const Case cases[] = {
        {DraggedFootage(DraggedFootage::Clip{a}), "clip:" + a.text()},
        {DraggedFootage(DraggedFootage::Clips{{b, a}}), "clips:" + b.text() + "," + a.text()},
        {range(a, 2.3333333333333335, 12), "range:" + a.text() + ":2.3333333333333335:12.0"},
        {range(a, 0, 0.1), "range:" + a.text() + ":0.0:0.1"},
        {range(a, 0.00005, 3.25), "range:" + a.text() + ":5e-05:3.25"},
        {range(a, 0.0001, 1e20), "range:" + a.text() + ":0.0001:100000000000000000000.0"},
        {range(a, -1.5, 2), "range:" + a.text() + ":-1.5:2.0"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(each.footage.text(), each.text);
        EXPECT_EQ(DraggedFootage::read(each.text), each.footage) << each.text;
    }
}

// Prefixes must match in case, ids need not. In a list of clips, entries that are no id are
// skipped, and the text fails only if none is left. A range needs two finite bounds with the upper
// one greater: 12 and +1.2e1 are equal and fail. Signs, exponents and hexadecimal are read, so
// 0x1p0:0x10 is 1 … 16. Empty parts between colons are ignored, but spaces and trailing letters
// are not.
TEST(DraggedFootage, ReadsOnlyItsOwnGrammar) {
    const std::string id = a.text();
    struct Case {
        std::string text;
        std::optional<DraggedFootage> read;
    };
    const Case cases[] = {
        {"clips:" + id, DraggedFootage(DraggedFootage::Clips{{a}})},
        {"clips:" + id + ",nonsense,," + lower(b), DraggedFootage(DraggedFootage::Clips{{a, b}})},
        {"clips:nonsense", std::nullopt},
        {"clips:", std::nullopt},
        {"clip:" + lower(a), DraggedFootage(DraggedFootage::Clip{a})},
        {"Clip:" + id, std::nullopt},
        {"RANGE:" + id + ":1:2", std::nullopt},
        {"clip:" + id + "x", std::nullopt},
        {"range:" + id + ":3:3", std::nullopt},
        {"range:" + id + ":4:3", std::nullopt},
        {"range:" + id + ":1", std::nullopt},
        {"range:" + id + ":12:+1.2e1", std::nullopt},
        {"range:" + id + ":+1:1.2e1", range(a, 1, 12)},
        {"range:" + id + ":0x1p0:0x10", range(a, 1, 16)},
        {" range:" + id + ":1:2", std::nullopt},
        {"range:" + id + ": 1:2", std::nullopt},
        {"range:" + id + ":1:2 ", std::nullopt},
        {"range:" + id + ":1:2s", std::nullopt},
        {"range:" + id + ":1,5:2", std::nullopt},
        {"range::" + id + ":1:2:", range(a, 1, 2)},
        {"range:" + id + ":1:inf", std::nullopt},
        {"range:" + id + ":nan:2", std::nullopt},
        {"range:" + id + ":1:1e400", std::nullopt},
        {"range:" + id + ":a:b", std::nullopt},
        {"playbook:" + id, std::nullopt},
        {"sound:Drums|/library/Kick 01.wav", std::nullopt},
        {"layout:split", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& each : cases) EXPECT_EQ(DraggedFootage::read(each.text), each.read) << each.text;
}

// A clip outside the picks is dragged alone and the picks stay behind. A single picked clip is
// written as a clip, not as a list of one.
TEST(DraggedFootage, DraggingCarriesThePicksOnlyWhenTheClipIsOneOfSeveral) {
    const Uuid c = Uuid::random();
    EXPECT_EQ(DraggedFootage::of(b, {a, b}), DraggedFootage(DraggedFootage::Clips{{a, b}}));
    EXPECT_EQ(DraggedFootage::of(c, {a, b}).text(), "clip:" + c.text());
    EXPECT_EQ(DraggedFootage::of(a, {a}), DraggedFootage(DraggedFootage::Clip{a}));
    EXPECT_EQ(DraggedFootage::of(a, {}), DraggedFootage(DraggedFootage::Clip{a}));
}

// The references are set up in the order of declaration, each from the one before, so that order
// must stay. first and second point into the project's clips, so a test that adds or removes clips
// should not go on using them.
class DraggedFootageCuts : public testing::Test {
protected:
    EditorHarness harness;
    Editor& editor = *harness.editor;
    const Project& project = editor.project();
    const Clip& first = project.clips[0];
    const Clip& second = project.clips[1];

    // Keeps only the times, since each cut has an id of its own that a test cannot know
    // beforehand.
    static std::vector<TimeRange> spans(const std::vector<Cut>& cuts) {
        std::vector<TimeRange> found;
        for (const Cut& cut : cuts) found.push_back({cut.start, cut.end});
        return found;
    }
};

TEST_F(DraggedFootageCuts, AClipGivesItsSpanOrTheHeldClipsMarkedRange) {
    const DraggedFootage dragged(DraggedFootage::Clip{first.id});
    EXPECT_EQ(spans(dragged.cuts(editor)), (std::vector<TimeRange>{{first.start, first.end}}));

    editor.hold(first.id);
    // The range ends at 30 and is expected back unchanged: it is not cut down to the clip's own
    // span. It is set after hold(), so it belongs to the held clip.
    editor.setRange(TimeRange{2.5, 30});
    const std::vector<Cut> marked = dragged.cuts(editor);
    // Ends the test here if there is no cut, before marked[0] would read past the end.
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].source, first.source);
    EXPECT_EQ(spans(marked), (std::vector<TimeRange>{{2.5, 30}}));
    // The cut carries no role, generator or mute setting.
    EXPECT_FALSE(marked[0].role || marked[0].generator || marked[0].muted);

    // Another clip is held: the marked range is not this clip's.
    EXPECT_EQ(spans(DraggedFootage(DraggedFootage::Clip{second.id}).cuts(editor)),
              (std::vector<TimeRange>{{second.start, second.end}}));
}

TEST_F(DraggedFootageCuts, ClipsKeepTheirOrderAndPassOverWhatIsGone) {
    // The second clip is named first, to tell the dragged order from the project's, and an unknown
    // id stands between them.
    const DraggedFootage dragged(DraggedFootage::Clips{{second.id, Uuid::random(), first.id}});
    const std::vector<Cut> cuts = dragged.cuts(editor);
    EXPECT_EQ(spans(cuts), (std::vector<TimeRange>{{second.start, second.end}, {first.start, first.end}}));
    EXPECT_NE(cuts[0].id, cuts[1].id);
    EXPECT_TRUE(DraggedFootage(DraggedFootage::Clips{{Uuid::random()}}).cuts(editor).empty());
    EXPECT_TRUE(DraggedFootage(DraggedFootage::Clip{Uuid::random()}).cuts(editor).empty());
}

TEST_F(DraggedFootageCuts, ARangeNeedsItsSourceInTheProject) {
    const Uuid source = project.sources[1].id;
    const std::vector<Cut> cuts = range(source, 1, 3).cuts(editor);
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_EQ(cuts[0].source, source);
    EXPECT_EQ(spans(cuts), (std::vector<TimeRange>{{1, 3}}));
    // The bounds are as good as before; only the source is unknown, and that is enough to give no
    // cuts.
    EXPECT_TRUE(range(Uuid::random(), 1, 3).cuts(editor).empty());
}

}  // namespace
}  // namespace tarvi
