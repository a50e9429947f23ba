/*
 * Checks the three steps that bring marker times in from a CSV file beside a recording: finding
 * the file by its name, reading it as text, and parsing that text into seconds. Parsing passes
 * over what it cannot use, while finding and reading answer with an empty optional. The finding
 * and reading tests build real files in temporary folders, because names, sizes and file types
 * decide the result.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/Intake/Markers.h"
#include "platform/system/Files.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

TEST(Markers, ParseReadsTheFirstColumnOfEveryLine) {
    // A line whose first column is no time is passed over, which covers headings, blank lines and
    // times of four parts alike. 1:02:03 is 3600 + 120 + 3 = 3723.
    EXPECT_EQ(Markers::parse("Time,Name\n0:10,First\n\n1:02:03,Second\r\nbad,x\n1:2:3:4,y\n42"),
              (std::vector<double>{10, 3723, 42}));
    // Every kind of line break, unsorted times and duplicates kept as they come.
    EXPECT_EQ(Markers::parse("5\r7\v5\f1\xC2\x85" "2\xE2\x80\xA8" "3\xE2\x80\xA9" "4"),
              (std::vector<double>{5, 7, 5, 1, 2, 3, 4}));
    EXPECT_TRUE(Markers::parse("").empty());
    EXPECT_TRUE(Markers::parse("Time,Name\nnotes only").empty());
}

TEST(Markers, TimeColumns) {
    struct Case {
        const char* column;
        std::optional<double> seconds;
    };
    // Empty parts between colons are dropped, so 1::30 is 90, but a part made of spaces is not
    // empty and spoils the column. Parts may carry a sign: 1:-30 is 60 − 30 = 30. Unicode spaces
    // are trimmed like plain ones. The literal is split before 30 because the hex escape would
    // otherwise take in the digits.
    for (const Case& c : {Case{"1::30", 90}, Case{":30", 30}, Case{"1 : 30", 90}, Case{"-5", -5}, Case{"1:-30", 30},
                          Case{"2:30", 150}, Case{"0:90", 90}, Case{"1:30.5", 90.5}, Case{"+2", 2}, Case{"1e2", 100},
                          Case{"\t1\xC2\xA0:\xE2\x80\x89" "30 ", 90}, Case{",5", std::nullopt},
                          Case{"\"0:10\"", std::nullopt}, Case{"1: :30", std::nullopt}, Case{"1:2:3:4", std::nullopt},
                          Case{"12abc", std::nullopt}, Case{"inf", std::nullopt}, Case{"nan", std::nullopt},
                          Case{":", std::nullopt}, Case{"+-1", std::nullopt}}) {
        const auto times = Markers::parse(std::string(c.column) + ",x");
        if (c.seconds) {
            EXPECT_EQ(times, std::vector<double>{*c.seconds}) << c.column;
        } else {
            EXPECT_TRUE(times.empty()) << c.column;
        }
    }
}

struct FindCase {
    std::string recording;
    std::vector<std::string> files;
    std::optional<std::string> expected;
};

TEST(Markers, FindPrefersTheLongestPrefixThenASharedStart) {
    // A file name that is a prefix of the recording's name wins, the longest first. Failing that,
    // a shared start decides: the 11 characters of "2024-05-01 " are enough, the 9 of "2024-05-0"
    // are not. Case counts in the name but not in the extension.
    for (const FindCase& c : {
             FindCase{"2024-05-01 Stream.mp4", {"2024-05-01.csv", "2024-05-01 Stream.csv"}, "2024-05-01 Stream.csv"},
             FindCase{"2024-05-01 Stream.mp4", {"2024-05-01 markers.csv"}, "2024-05-01 markers.csv"},
             FindCase{"2024-05-01 Stream.mp4", {"2024-05-0 markers.csv"}, std::nullopt},
             FindCase{"Stream.mov", {"Stream.CSV"}, "Stream.CSV"},
             FindCase{"Stream.mov", {"stream.csv"}, std::nullopt},
             FindCase{"Clip.mov", {"Clip.csv", "Clip 2.csv"}, "Clip.csv"},
             FindCase{"Stream 2.mov", {"Stream.csv", "notes.txt"}, "Stream.csv"},
             FindCase{"Stream.mov", {"Stream.txt"}, std::nullopt},
         }) {
        // A new folder for each case keeps the files of one case from being found by the next.
        TemporaryFolder folder;
        for (const auto& name : c.files) Files::writeAtomically(folder.path() / name, std::string_view("0:10"));
        const auto found = Markers::find(folder.path() / c.recording);
        if (c.expected) {
            ASSERT_TRUE(found) << c.recording;
            EXPECT_EQ(found->filename(), *c.expected);
        } else {
            EXPECT_FALSE(found) << c.recording << " found " << found.value_or("");
        }
    }
    EXPECT_FALSE(Markers::find("/no/such/folder/rec.mp4"));
}

TEST(Markers, ReadTakesOnlySmallRegularFiles) {
    const TemporaryFolder folder;
    const Path dir = folder.path();
    std::ofstream(dir / "plain.csv") << "0:10,goal\n";
    std::ofstream(dir / "latin.csv") << "0:10,caf\xE9\n";
    std::ofstream(dir / "largest.csv");
    // The file is grown to exactly the limit, the largest size that is still read; one byte more
    // is refused.
    std::filesystem::resize_file(dir / "largest.csv", Markers::largestFile);
    std::ofstream(dir / "larger.csv");
    std::filesystem::resize_file(dir / "larger.csv", Markers::largestFile + 1);
    // Opening a pipe without a writer blocks, so a reader that did not check the file type first
    // would hang here, and /dev/zero below would never end.
    ASSERT_EQ(mkfifo((dir / "pipe.csv").c_str(), 0600), 0);
    struct Case {
        Path file;
        std::optional<std::size_t> size;
    };
    for (const Case& each : {Case{dir / "plain.csv", 10}, Case{dir / "largest.csv", Markers::largestFile},
                             Case{dir / "larger.csv", std::nullopt},
                             Case{dir / "pipe.csv", std::nullopt}, Case{dir, std::nullopt},
                             Case{"/dev/zero", std::nullopt}, Case{dir / "absent.csv", std::nullopt}}) {
        const auto text = Markers::read(each.file);
        EXPECT_EQ(text ? std::optional(text->size()) : std::nullopt, each.size) << each.file;
    }
    // A byte that is not valid UTF-8 becomes the replacement character and the rest of the text
    // survives.
    EXPECT_EQ(Markers::read(dir / "latin.csv"), "0:10,caf\uFFFD\n");
}

}  // namespace
}  // namespace tarvi
