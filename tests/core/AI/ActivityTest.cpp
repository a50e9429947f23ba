/*
 * Logs entries to activity.jsonl in a folder and reads them back, one JSON object to a line. The
 * tests fix the exact text of a line, the loss of fractions of a second, and the way both
 * directions treat trouble: an entry that cannot be written is dropped without an exception, and a
 * damaged line is skipped without losing its neighbours.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/AI/Activity.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

TEST(Activity, AppendsOneSortedLinePerEntryWithoutAbsentMembers) {
    TemporaryFolder folder;
    // The fraction is cut off, not rounded: 09.75 is written as 09.
    const Date started = Date::fromUnix(1772892309.75);  // 2026-03-07T14:05:09.75Z
    Activity::log({.kind = "transcribe", .title = "Transcribe C07", .started = started}, folder.path());
    Activity done{.kind = "ask", .title = "Cut", .engine = "a/b", .started = started};
    done.ended = Date::fromUnix(1772892310);
    done.state = "done";
    done.cost = 0.5;
    done.reply = "line one\nsaid \"yes\" / no";
    Activity::log(done, folder.path());
    // The first entry never set a state, so "running" is the default, and its unset members leave
    // no key behind. The second call adds a line and keeps the first.
    EXPECT_EQ(Files::readText(folder.path() / "activity.jsonl"),
              "{\"kind\":\"transcribe\",\"started\":\"2026-03-07T14:05:09Z\",\"state\":\"running\","
              "\"title\":\"Transcribe C07\"}\n"
              "{\"cost\":0.5,\"ended\":\"2026-03-07T14:05:10Z\",\"engine\":\"a/b\",\"kind\":\"ask\","
              "\"reply\":\"line one\\nsaid \\\"yes\\\" / no\",\"started\":\"2026-03-07T14:05:09Z\","
              "\"state\":\"done\",\"title\":\"Cut\"}\n");
}

TEST(Activity, AFolderThatCannotBeWrittenLosesTheEntryQuietly) {
    TemporaryFolder folder;
    EXPECT_NO_THROW(Activity::log({.kind = "ask", .title = "x"}, folder.path() / "missing"));
    Activity unwritable{.kind = "ask", .title = "x"};
    // JSON has no form for infinity, so the whole entry is given up and the file is not even
    // created.
    unwritable.cost = std::numeric_limits<double>::infinity();
    Activity::log(unwritable, folder.path());
    EXPECT_FALSE(Files::exists(folder.path() / "activity.jsonl"));
}

TEST(Activity, ReadsBackWhatWasLoggedToTheSecond) {
    TemporaryFolder folder;
    Activity done{.kind = "ask", .title = "Cut", .engine = "a/b", .started = Date::fromUnix(1772892309.75)};
    done.ended = Date::fromUnix(1772892400);
    done.state = "failed";
    done.cost = 0.25;
    done.error = "OpenRouter did not answer.";
    done.request = "say \"it\"\nhttp://x/y";
    // Some readers end a line at these characters too. They are written as escapes, so that the
    // two newlines counted below are the only line breaks in the file.
    done.reply = "one\u2028two\u2029three\u0085four\rfive";
    Activity::log(done, folder.path());
    Activity::log({.kind = "transcribe", .title = "T", .started = Date::fromUnix(1772892309)}, folder.path());

    const std::string file = Files::readText(folder.path() / "activity.jsonl");
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 2);
    EXPECT_NE(file.find("one\\u2028two\\u2029three\\u0085four\\rfive"), std::string::npos);

    // The file keeps whole seconds, so the expected entry loses its .75 before the comparison.
    done.started = Date::fromUnix(1772892309);
    EXPECT_EQ(Activity::read(folder.path()),
              (std::vector<Activity>{done, {.kind = "transcribe", .title = "T", .started = Date::fromUnix(1772892309)}}));
}

TEST(Activity, ReadSkipsDamagedLinesAndBlankOnes) {
    TemporaryFolder folder;
    // A folder without the file reads as no entries, not as a failure.
    EXPECT_TRUE(Activity::read(folder.path()).empty());
    const std::string good = R"({"kind":"ask","started":"2026-03-07T14:05:09Z","state":"done","title":"A"})";
    // Between A and D stand a cut-off object, a time without T and zone, an entry with no start
    // and a blank line. D is read although U+2028 comes before it and no newline ends it.
    Files::writeAtomically(folder.path() / "activity.jsonl",
                           good + "\n{\"kind\":\n" +
                               R"({"kind":"ask","started":"2026-03-07 14:05:09","state":"done","title":"B"})" + "\r\n" +
                               R"({"kind":"ask","state":"done","title":"C"})" + "\n\n\u2028" +
                               R"({"kind":"ask","started":"2026-03-07T16:05:09+02:00","state":"done","title":"D"})");
    const auto entries = Activity::read(folder.path());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].title, "A");
    EXPECT_EQ(entries[1].title, "D");
    // 16:05:09 at +02:00 is 14:05:09 UTC, the moment of A.
    EXPECT_EQ(entries[1].started, entries[0].started);
}

}  // namespace
}  // namespace tarvi
