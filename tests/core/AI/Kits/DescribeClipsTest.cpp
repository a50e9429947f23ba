/*
 * Checks the steps that give clips a title and summary: one request for a batch, a reply read into
 * summaries keyed by clip id, and those summaries written into the project. Request and reading
 * take the same batch, and an entry for a clip outside it is ignored. Reading is lenient about
 * single fields but needs a title, and applying touches only clips that have a summary waiting.
 * Everything runs in memory on replies written by hand.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/AI/Brief.h"
#include "core/AI/Kits/DescribeClips.h"

namespace tarvi {
namespace {

// Clips C07 (0…10 s, a line and a note) and C14 (10…20 s, one line) of match.mov, and C20,
// already described.
class DescribeClipsTest : public ::testing::Test {
protected:
    Project project;
    Uuid source = Uuid::random();
    // The qualifier is needed: in a class derived from testing::Test, a bare Run finds gtest's own
    // member function.
    tarvi::Run run{.at = Date{500}, .with = "cheap/model"};

    DescribeClipsTest() {
        project.sources.push_back(Source{.id = source, .path = "/footage/match.mov", .note = "a racing game"});
        project.clips.push_back(Clip{.number = 7, .source = source, .start = 0, .end = 10});
        project.clips.push_back(Clip{.number = 14, .source = source, .start = 10, .end = 20});
        project.clips.push_back(Clip{.number = 20, .source = source, .start = 30, .end = 40,
                                     .summary = Clip::Summary{.title = "Old", .summary = "Before."}});
        auto& transcript = project.transcripts[source].edit();
        transcript.lines = {Line{.start = 1, .end = 2, .text = "we go"}, Line{.start = 11, .end = 12, .text = "look"}};
        transcript.notes = {Note{.start = 3, .end = 4, .text = "a jump"}};
    }
    // Copies the clips as they are at the time of the call. C20 stays out, which is what makes it
    // background in the request.
    std::vector<Clip> batch() const { return {project.clips[0], project.clips[1]}; }
    // Starts at the list of entries itself, one step after `read` has found it in the reply text.
    DescribeClips::Summaries summaries(const json::Value& entries) const {
        return DescribeClips::summaries(&entries, batch(), Said(project));
    }
};

TEST_F(DescribeClipsTest, TheRequestCarriesNotesBackgroundAndTheBatchsLines) {
    const Said said(project);
    const Ask ask = DescribeClips::ask(batch(), project, said);
    EXPECT_EQ(ask.model, Ask::Model::cheap);
    EXPECT_EQ(ask.maxTokens, 12000);
    EXPECT_EQ(ask.thinking, 4000);
    ASSERT_EQ(ask.messages.size(), 2u);
    EXPECT_EQ(ask.messages[0].content, DescribeClips::instructions());
    // C20 starts at 30 s and lasts 10 s, hence 0:30 and 0:10. Its lines are not sent, only its
    // title and summary.
    EXPECT_EQ(ask.messages[1].content, "The owner's notes on the footage:\nmatch.mov: a racing game\n\n"
                                       "The rest of the project, for background only:\n"
                                       "C20 (match.mov at 0:30, 0:10): Old. Before.\n\n"
                                       "Describe these:\n\n" +
                                           Brief::lines(batch(), project, said));

    // Without a source note or a described clip outside the batch, both opening blocks vanish with
    // their headings. C20 is still in the project; it is the missing summary that drops it.
    project.sources[0].note = std::nullopt;
    project.clips[2].summary = std::nullopt;
    EXPECT_EQ(DescribeClips::ask(batch(), project, said).messages[1].content,
              "Describe these:\n\n" + Brief::lines(batch(), project, said));
}

TEST_F(DescribeClipsTest, InstructionsEndWithTheReplyTemplate) {
    const std::string& text = DescribeClips::instructions();
    // The keys in the template are the ones the reader looks for, as the next test feeds them in,
    // so both have to change together.
    EXPECT_TRUE(text.starts_with("You describe clips of footage (a stream recording, or clips from a camera or a "
                                 "phone) for someone who will cut videos from them.\n\nThe transcripts are"));
    EXPECT_TRUE(text.ends_with(
        "never by times.\n\nReply with JSON only, one entry per clip:\n"
        "{\"clips\": [{\n"
        "  \"clip\": \"C14\",\n"
        "  \"title\": \"at most 8 words, English, the specific thing that happens, sentence case, no commas\",\n"
        "  \"summary\": \"2 to 3 English sentences: what leads up to it, what happens, how it lands\",\n"
        "  \"energy\": \"calm | tense | panic | hype\",\n"
        "  \"kind\": \"fail | win | discovery | banter | rant | wholesome | story | scenery\",\n"
        "  \"key_line\": \"tag of the single most quotable line\",\n"
        "  \"unsure\": \"one short sentence on what you could not make out, or empty\"\n"
        "}]}"));
}

TEST_F(DescribeClipsTest, EntriesAreReadForTheBatchsClips) {
    // A tag matches in lower case and with a blank after it, so "c07 " is C07, but "C7" without
    // the zero is no clip.
    const auto found = summaries(json::Value::array({
        {{"clip", "c07 "}, {"title", " The jump "}, {"summary", " As written. "}, {"energy", "volcanic"},
         // A word of spaces and control characters is no word.
         {"kind", " \a\x1b "}, {"unsure", " a word "}, {"key_line", "C07.01"}},
        {{"clip", "C7"}, {"title", "No such clip"}},
        {{"clip", "C20"}, {"title", "Not in the batch"}},
        {{"clip", "C14"}, {"title", "First"}, {"key_line", "C07.01"}},
        {{"clip", "C14"}, {"title", "Second"}, {"summary", 3}, {"key_line", "C07.n1"}},
    }));
    // Three of the five entries name clips of the batch, and two of those share C14, which leaves
    // two summaries.
    ASSERT_EQ(found.size(), 2u);
    const Said said(project);
    const auto& c07 = found.at(project.clips[0].id);
    // Only the title is trimmed; summary and unsure keep their outer spaces. An energy outside the
    // offered words is kept as written, while the kind stays unset.
    EXPECT_EQ(c07, (Clip::Summary{.title = "The jump",
                                  .summary = " As written. ",
                                  .energy = "volcanic",
                                  .unsure = " a word ",
                                  .keyLine = said.byTag.at("C07.01").id}));
    const auto& c14 = found.at(project.clips[1].id);
    // The later entry for C14 replaces the first one whole, with no merging. Its numeric summary
    // is dropped, and C07.n1, a note in another clip, does not become the key line.
    EXPECT_EQ(c14, (Clip::Summary{.title = "Second"}));
}

TEST_F(DescribeClipsTest, EntriesWithoutATitleAndRepliesWithoutEntriesGiveNothing) {
    // A null, a number or blanks as title lose the whole entry, however good its summary is.
    for (const json::Value& title : {json::Value(), json::Value(7), json::Value("  ")})
        EXPECT_TRUE(summaries(json::Value::array({{{"clip", "C07"}, {"title", title}, {"summary", "Good."}}})).empty());
    const Said said(project);
    EXPECT_TRUE(DescribeClips::read("no json", batch(), said).empty());
    // Valid JSON of the wrong shape, an object where the list belongs, gives nothing and does not
    // throw.
    EXPECT_TRUE(DescribeClips::read(R"({"clips": {"clip": "C07", "title": "x"}})", batch(), said).empty());
    // Words before the JSON are skipped, so a chatty reply still counts.
    EXPECT_EQ(DescribeClips::read(R"(Here: {"clips": [{"clip": "C07", "title": "x"}]})", batch(), said).size(), 1u);
}

TEST_F(DescribeClipsTest, ApplyingWritesSummariesAndRecordsTheRun) {
    // The second id belongs to no clip in the project; it has to be passed over without adding
    // one.
    const DescribeClips::Summaries found{{project.clips[1].id, Clip::Summary{.title = "Look"}},
                                         {Uuid::random(), Clip::Summary{.title = "Nobody"}}};
    const Project before = project;
    // Applied twice on purpose: the second call must leave one run under "describeClips", not two.
    DescribeClips::apply(found, project, run);
    DescribeClips::apply(found, project, run);
    ASSERT_EQ(project.clips.size(), 3u);
    // C07 was in the batch but got no summary, so it stays as it was and no run is recorded on it
    // either.
    EXPECT_EQ(project.clips[0], before.clips[0]);
    EXPECT_EQ(project.clips[2], before.clips[2]);
    EXPECT_EQ(project.clips[1].summary, (Clip::Summary{.title = "Look"}));
    EXPECT_EQ(project.clips[1].runs, (Runs{{"describeClips", run}}));
}

}  // namespace
}  // namespace tarvi
