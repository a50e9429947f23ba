/*
 * Checks how the undo history is written to and read from undo.json in a project package. The file
 * holds two lists, past and future, whose steps have a name and two maps from part name to the
 * part's JSON text in Base64. Reading is strict at two levels: a file of the wrong shape gives an
 * empty history, while in a well-formed file just the steps whose part data does not decode are
 * dropped. The tests go through writeHistory and readHistory, or lay raw text into the file to see
 * what reading makes of it.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/Format/ProjectPackage.h"
#include "core/History/PackageHistory.h"
#include "platform/json/Json.h"
#include "support/FileSizeLimit.h"
#include "support/JsonText.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

// Gives each test a newly created package in its own temporary folder. The folder is declared
// first because the package path is built from it, and members are initialised in order of
// declaration.
class PackageHistoryTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    const Path package = folder.path() / "a.tvproj";

    void SetUp() override { ProjectPackage::create(package); }

    // Stores the text as it stands, past any encoding by writeHistory, so that a test can lay down
    // damaged files.
    void putHistory(const std::string& text) const { Files::writeAtomically(package / "undo.json", text); }
};

// The after text is raw JSON, so a language needs its own quotes, as in "\"fi\"", while "null"
// stands for no language.
History::Step languageStep(const std::string& name, const std::string& after) {
    return History::Step{
        .name = name, .before = PartData{{"language", bytesOf("null")}}, .after = PartData{{"language", bytesOf(after)}}};
}

TEST_F(PackageHistoryTest, WritesCompactJsonAndReadsItBack) {
    History history;
    Project project;
    Project next = project;
    next.clips.push_back(Clip{.number = 1, .start = 0, .end = 2});
    next.lastClip = 1;
    history.record("New Clip", project, next);
    Project other = next;
    other.language = "fi";
    history.record("Language", next, other);
    // One undo leaves a step in each list, so the round trip covers both past and future.
    history.undo(other);

    ProjectPackage::writeHistory(history, package);
    EXPECT_EQ(ProjectPackage::readHistory(package), history);

    const auto text = Files::readText(package / "undo.json");
    // Any line break in the data itself would be escaped by JSON, so a raw one could only come
    // from indented output.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const auto stored = json::parse(text);
    EXPECT_EQ(keysOf(stored), (std::vector<std::string>{"future", "past"}));
    EXPECT_EQ(stored["past"].size(), 1u);
    ASSERT_EQ(stored["future"].size(), 1u);
    const auto& step = stored["future"][0];
    EXPECT_EQ(keysOf(step), (std::vector<std::string>{"after", "before", "name"}));
    EXPECT_EQ(step["name"], "Language");
    // The values are Base64 of the part's JSON text, not nested JSON, so a reader must decode
    // twice: first the Base64, then the text inside.
    EXPECT_EQ(step["before"]["language"], Base64::encode(bytesOf("null")));
    EXPECT_EQ(step["after"]["language"], Base64::encode(bytesOf("\"fi\"")));
}

TEST_F(PackageHistoryTest, AnyDamageGivesAnEmptyHistory) {
    // A package without a stored history, and below a package that does not exist, read as empty
    // instead of throwing.
    EXPECT_EQ(ProjectPackage::readHistory(package), History());
    EXPECT_EQ(ProjectPackage::readHistory(folder.path() / "nowhere.tvproj"), History());
    const std::string goodStep = R"({"name":"A","before":{"language":"bnVsbA=="},"after":{"language":"bnVsbA=="}})";
    // Each text breaks the shape in one way: no JSON at all, a list missing or null, a step
    // without its after side, characters outside Base64, a name that is a number, and an object in
    // place of a list. The last holds a good step in its past, which is lost too, because a wrong
    // shape discards the whole file.
    for (const std::string& text : std::vector<std::string>{
             "not json",
             R"({"past":[]})",
             R"({"past":[],"future":null})",
             R"({"past":[{"name":"A","before":{}}],"future":[]})",
             R"({"past":[{"name":"A","before":{"language":"%%%"},"after":{}}],"future":[]})",
             R"({"past":[{"name":5,"before":{},"after":{}}],"future":[]})",
             R"({"past":[)" + goodStep + R"(],"future":{}})",
         }) {
        putHistory(text);
        EXPECT_EQ(ProjectPackage::readHistory(package), History()) << text;
    }
    // The file has to go before a folder can take its name. Reading then meets something that
    // exists but is no file, a different failure from a missing one.
    std::filesystem::remove(package / "undo.json");
    std::filesystem::create_directory(package / "undo.json");
    EXPECT_EQ(ProjectPackage::readHistory(package), History());
}

TEST_F(PackageHistoryTest, StepsWhosePartDataDoesNotDecodeAreDropped) {
    // Valid Base64 around broken JSON, so the file keeps its shape and the fault lies in a single
    // part.
    const auto notJson = Base64::encode(bytesOf("{"));
    // The counters part needs three numbers, so this is sound JSON that still does not decode.
    const auto twoCounters = Base64::encode(bytesOf("[1,2]"));
    const auto ok = Base64::encode(bytesOf("null"));
    putHistory(R"({"past":[{"name":"Kept","before":{"language":")" + ok + R"("},"after":{"language":")" + ok +
               R"("}},{"name":"Damaged","before":{"clips":")" + notJson + R"("},"after":{"clips":")" + ok +
               R"("}}],"future":[{"name":"Counters","before":{"counters":")" + ok + R"("},"after":{"counters":")" +
               twoCounters + R"("}},{"name":"Unknown part","before":{"format":")" + notJson +
               R"("},"after":{"format":")" + notJson + R"("}}]})");
    const auto history = ProjectPackage::readHistory(package);
    ASSERT_EQ(history.past().size(), 1u);
    EXPECT_EQ(history.past()[0].name, "Kept");
    ASSERT_EQ(history.future().size(), 1u);
    // The format is no part, so its data is not checked and the step stays although the text is
    // broken. "Counters" is dropped for its after side alone.
    EXPECT_EQ(history.future()[0].name, "Unknown part");
}

// A stored step as undo.json holds it, from part name → JSON text on each side.
std::string stepText(const std::string& name, const std::map<std::string, std::string>& before,
                     const std::map<std::string, std::string>& after) {
    // Encodes the text as given, damaged or not. The Base64 and the shape of the step stay valid,
    // so a fault inside drops the step and not the whole history.
    const auto side = [](const std::map<std::string, std::string>& parts) {
        json::Value object = json::Value::object();
        for (const auto& [part, text] : parts) object[part] = Base64::encode(bytesOf(text));
        return object;
    };
    json::Value step = json::Value::object();
    step["name"] = name;
    step["before"] = side(before);
    step["after"] = side(after);
    return json::dump(step, json::Style::compact);
}

// Keeps list order and repeats, so a comparison shows which steps survived and in what order.
std::vector<std::string> names(const std::vector<History::Step>& steps) {
    std::vector<std::string> all;
    for (const auto& step : steps) all.push_back(step.name);
    return all;
}

// Undoing a step damaged on one side would leave the project as it was, and redoing one damaged
// on the other would do nothing: either way the step is of no use, so it is not kept.
TEST_F(PackageHistoryTest, AStepDamagedOnEitherSideAloneIsDropped) {
    // The name needs a well-formed id. With a malformed one it would name no part, and its damaged
    // data would go unchecked.
    const std::string transcript = "transcript/" + Uuid::random().text();
    // Each damaged text fails in its own way: an unclosed object, a number for a string, two
    // counters instead of three, and a list where a transcript needs an object.
    const struct {
        std::string part;
        std::string good;
        std::string damaged;
    } parts[] = {
        {"clips", "[]", "{"},
        {"language", R"("fi")", "5"},
        {"counters", "[1,2,3]", "[1,2]"},
        {transcript, R"({"lines":[],"notes":[]})", "[]"},
    };
    const std::string kept = stepText("Kept", {{"language", "null"}}, {{"language", R"("sv")"}});
    for (const auto& each : parts) {
        for (const bool damagedBefore : {true, false}) {
            // The damaged part comes with a good one on both sides.
            const std::map<std::string, std::string> good{{"ideas", "null"}, {each.part, each.good}};
            std::map<std::string, std::string> damaged = good;
            // The ideas part stays good on both sides, so the step must be dropped whole and not
            // merely lose its bad part.
            damaged[each.part] = each.damaged;
            const std::string step = damagedBefore ? stepText("Damaged", damaged, good) : stepText("Damaged", good, damaged);
            // The damaged step stands between two good ones in the past and ahead of one in the
            // future, so reading has to carry on after a drop and keep the order.
            putHistory(R"({"past":[)" + kept + "," + step + "," + kept + R"(],"future":[)" + step + "," + kept + "]}");
            const auto history = ProjectPackage::readHistory(package);
            const std::string label = each.part + (damagedBefore ? " damaged before" : " damaged after");
            EXPECT_EQ(names(history.past()), (std::vector<std::string>{"Kept", "Kept"})) << label;
            EXPECT_EQ(names(history.future()), (std::vector<std::string>{"Kept"})) << label;
        }
    }
}

TEST_F(PackageHistoryTest, AStoredPastBeyondTheCapIsReadWhole) {
    std::vector<History::Step> past;
    for (int i = 0; i < 150; ++i) past.push_back(languageStep(std::to_string(i), "\"fi\""));
    const History history(past, {languageStep("Later", "null")});
    ProjectPackage::writeHistory(history, package);
    const auto read = ProjectPackage::readHistory(package);
    // Neither writing nor reading applies the cap of History::most; the cut waits for the next
    // record.
    EXPECT_EQ(read.past().size(), 150u);
    EXPECT_EQ(read, history);
}

TEST_F(PackageHistoryTest, AFailedWriteLeavesTheOldFile) {
    ProjectPackage::writeHistory(History({languageStep("One", "\"fi\"")}, {}), package);
    const Bytes old = Files::read(package / "undo.json");
    const History longer({languageStep("One", "\"fi\""), languageStep("Two", "\"sv\"")}, {});
    {
        // The limit equals the size of the file with one step, so the text with two steps cannot
        // be written in full. The inner block ends the limit's life before the checks that follow.
        const FileSizeLimit full(static_cast<rlim_t>(old.size()));
        EXPECT_THROW(ProjectPackage::writeHistory(longer, package), FileError);
    }
    // The new text must not go straight into undo.json, or the failure would leave it cut short
    // and the old history gone.
    EXPECT_EQ(Files::read(package / "undo.json"), old);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(package)) names.push_back(entry.path().filename().string());
    // A directory lists its entries in no fixed order, hence the sets. A temporary file left by
    // the failed write would show up as a third name.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), (std::set<std::string>{"project.json", "undo.json"}));
}

}  // namespace
}  // namespace tarvi
