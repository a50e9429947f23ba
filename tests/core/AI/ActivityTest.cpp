#include <gtest/gtest.h>

#include "core/AI/Activity.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

TEST(Activity, AppendsOneSortedLinePerEntryWithoutAbsentMembers) {
    TemporaryFolder folder;
    const Date started = Date::fromUnix(1772892309.75);  // 2026-03-07T14:05:09.75Z
    Activity::log({.kind = "transcribe", .title = "Transcribe C07", .started = started}, folder.path());
    Activity done{.kind = "ask", .title = "Cut", .engine = "a/b", .started = started};
    done.ended = Date::fromUnix(1772892310);
    done.state = "done";
    done.cost = 0.5;
    done.reply = "line one\nsaid \"yes\" / no";
    Activity::log(done, folder.path());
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
    unwritable.cost = std::numeric_limits<double>::infinity();
    Activity::log(unwritable, folder.path());
    EXPECT_FALSE(Files::exists(folder.path() / "activity.jsonl"));
}

}  // namespace
}  // namespace tarvi
