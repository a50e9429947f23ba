/*
 * Exercises Files on real temporary folders, covering atomic writes, the clean-up of leftover
 * temporaries, copying and comparing, and then the Defaults store, which keeps settings in a JSON
 * file. The clean-up tests turn on telling a dead temporary from a live one: a lock held by a
 * writer protects it, and in the recursive clean-up recent changes do so too. Failed copies must
 * leave no target behind, and a damaged settings file must still give whatever can be read from
 * it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cstdlib>

#include <chrono>
#include <fstream>

#include "platform/system/Cancelled.h"
#include "platform/system/Defaults.h"
#include "platform/system/FileDescriptor.h"
#include "platform/system/Uuid.h"
#include "platform/system/Files.h"
#include "platform/system/ProcessEnd.h"
#include "platform/system/UserError.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
    TemporaryFolder folder;
    const auto file = folder.path() / "a.json";
    Files::writeAtomically(file, std::string_view("first, longer text"));
    // The second text is shorter, so a tail of the first would show if the file were overwritten
    // in place without being cut.
    Files::writeAtomically(file, std::string_view("second"));
    EXPECT_EQ(Files::readText(file), "second");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(Files, FailuresAreFileErrorsNamingTheFile) {
    TemporaryFolder folder;
    EXPECT_THROW(Files::read(folder.path() / "missing"), FileError);
    // On Linux a folder can be opened read-only, so refusing it takes more than noticing a failed
    // open.
    EXPECT_THROW(Files::read(folder.path()), FileError);
    try {
        // The parent folders are missing and are not made by the write. The message has to give
        // the last part of the path in curly quotes.
        Files::writeAtomically(folder.path() / "no" / "such" / "b.json", std::string_view("x"));
        FAIL();
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("“b.json”"), std::string::npos) << error.what();
    }
    Files::writeAtomically(folder.path() / "plain", std::string_view("x"));
    // A plain file stands where the folder should go.
    EXPECT_THROW(Files::makeFolders(folder.path() / "plain"), FileError);
}

TEST(Files, LeftoverTemporariesAreRemovedButNotOnesAWriterOwns) {
    TemporaryFolder folder;
    const std::string id = Uuid::random().text();
    const auto put = [&](const std::string& name) { std::ofstream(folder.path() / name) << "x"; };
    // The shape that counts as a temporary: a leading dot, the target's name, an id and ".tmp".
    const std::string leftover = ".project.json." + id + ".tmp";
    const std::string owned = ".undo.json." + Uuid::random().text() + ".tmp";
    // Each name misses that shape: a plain file, one without an id, one without the leading dot,
    // one with other words in the id's place, and one with another ending.
    const std::vector<std::string> others = {"project.json", ".project.json.tmp", "project.json." + id + ".tmp",
                                             ".project.json.not-an-id-not-an-id-not-an-id-not-a.tmp",
                                             ".movie.mp4." + id + ".part"};
    put(leftover);
    put(owned);
    for (const auto& name : others) put(name);
    // An flock belongs to the open file description, so it lasts as long as this descriptor.
    // Another open of the same file gets a description of its own and meets the lock as a foreign
    // one, even within this process; that is why one process can play both writer and cleaner.
    FileDescriptor writer(::open((folder.path() / owned).c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(writer.get(), LOCK_EX), 0);

    Files::removeLeftoverTemporaries(folder.path());
    EXPECT_FALSE(Files::exists(folder.path() / leftover));
    EXPECT_TRUE(Files::exists(folder.path() / owned));
    for (const auto& name : others) EXPECT_TRUE(Files::exists(folder.path() / name)) << name;
    // A folder that does not exist must be passed over without an exception.
    Files::removeLeftoverTemporaries(folder.path() / "missing");
}

// Sets the entry's modification time that many seconds back.
void age(const Path& path, int seconds) {
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(seconds));
}

TEST(Files, AbandonedTemporariesAnywhereInAFolderAreRemoved) {
    TemporaryFolder folder;
    const Path root = folder.path();
    // Takes the name from Files itself, so the pattern need not be spelled out again here.
    const auto temporary = [&](const Path& beside) { return Files::temporaryPathFor(root / beside); };
    const auto put = [](const Path& file, int secondsAgo) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "x";
        // Writing renews the modification time, so the ageing has to follow once the stream is
        // closed. The unnamed ofstream closes at the end of its own statement.
        age(file, secondsAgo);
    };
    // A project write and a still killed mid-write, a kept sound's copy and a playbook's copy half made.
    const std::vector<Path> abandoned = {temporary("project.json"), temporary("cache/stills/a.jpg"),
                                         temporary("media/sounds/boom.wav"), temporary("playbooks/talk")};
    put(abandoned[0], 120);
    // One second past the limit of a minute that is passed below.
    put(abandoned[1], 61);
    put(abandoned[2], 3600);
    put(abandoned[3] / "assets" / "logo.png", 300);
    // Adding an entry renews a folder's own time, so the folders are aged only after the file
    // inside them exists.
    age(abandoned[3] / "assets", 300);
    age(abandoned[3], 300);
    // Still being written: touched within the minute, locked by its writer, or a folder whose files
    // are still arriving.
    const Path fresh = temporary("undo.json");
    const Path locked = temporary("transcripts/A.json");
    const Path filling = temporary("playbooks/story");
    put(fresh, 10);
    put(locked, 600);
    put(filling / "assets" / "intro.mov", 5);
    // Only the top folder is made old. Its subfolder and the file in there are recent, and that
    // must save the whole tree.
    age(filling, 600);
    // At 600 seconds old, this file is kept by its lock alone.
    FileDescriptor writer(::open(locked.c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(writer.get(), LOCK_EX), 0);
    const std::vector<Path> others = {root / "project.json", root / "media" / "sounds" / ".boom.wav.tmp",
                                      root / "cache" / "stills" / "a.jpg"};
    // All are an hour old, so it is their names, which lack the id, that must save them.
    for (const Path& other : others) put(other, 3600);

    // The limit separates the 61-second-old file, which goes, from the 10-second-old one, which
    // stays.
    Files::removeAbandonedTemporaries(root, std::chrono::minutes(1));
    for (const Path& each : abandoned) EXPECT_FALSE(std::filesystem::exists(each)) << each;
    for (const Path& each : {fresh, locked, filling}) EXPECT_TRUE(std::filesystem::exists(each)) << each;
    for (const Path& each : others) EXPECT_TRUE(std::filesystem::exists(each)) << each;
    Files::removeAbandonedTemporaries(root / "missing", std::chrono::minutes(1));
}

// Fills the bytes so that a swapped, repeated or skipped block would show. The step of 7 alone
// would repeat every 256 bytes and make all blocks of 4096 alike; the second term adds one more
// every 251 bytes and breaks that rhythm. At i = 251 the sum is 1757 + 1 = 1758, which is stored
// as 222.
Bytes patterned(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

TEST(Files, CopyNewCopiesEveryBlockAndNeverReplaces) {
    TemporaryFolder folder;
    const auto from = folder.path() / "big.wav";
    const Bytes bytes = patterned(200'003);  // several blocks and a short last one
    Files::writeAtomically(from, bytes);
    Files::copyNew(from, folder.path() / "copy.wav");
    EXPECT_EQ(Files::read(folder.path() / "copy.wav"), bytes);

    Files::writeAtomically(folder.path() / "taken.wav", std::string_view("mine"));
    EXPECT_THROW(Files::copyNew(from, folder.path() / "taken.wav"), FileError);
    EXPECT_EQ(Files::readText(folder.path() / "taken.wav"), "mine");

    EXPECT_THROW(Files::copyNew(folder.path() / "missing.wav", folder.path() / "out.wav"), FileError);
    EXPECT_THROW(Files::copyNew(folder.path(), folder.path() / "out.wav"), FileError);
    // Neither a missing source nor a folder as source may leave a target behind, not even an empty
    // one.
    EXPECT_FALSE(Files::exists(folder.path() / "out.wav"));
}

TEST(Files, CopyNewTakesOnlyARegularFileAndRefusesALinkWhenAsked) {
    TemporaryFolder folder;
    const auto from = folder.path() / "ding.wav";
    Files::writeAtomically(from, std::string_view("ding"));
    std::filesystem::create_symlink(from, folder.path() / "link.wav");
    ASSERT_EQ(::mkfifo((folder.path() / "pipe.wav").c_str(), 0600), 0);

    // Without the Links argument a symbolic link is followed, so the copy is a file with the
    // content of the link's target.
    Files::copyNew(folder.path() / "link.wav", folder.path() / "followed.wav");
    EXPECT_EQ(Files::readText(folder.path() / "followed.wav"), "ding");
    EXPECT_THROW(Files::copyNew(folder.path() / "link.wav", folder.path() / "refused.wav", Files::Links::refuse),
                 FileError);
    // A pipe would never end: refused without waiting for a writer, saying why.
    try {
        Files::copyNew(folder.path() / "pipe.wav", folder.path() / "piped.wav");
        ADD_FAILURE() << "a pipe was copied";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "“pipe.wav” could not be read: it is not a regular file.");
    }
    EXPECT_FALSE(Files::exists(folder.path() / "refused.wav"));
    EXPECT_FALSE(Files::exists(folder.path() / "piped.wav"));
}

// The end of the process is for good: each case runs in a process of its own.
TEST(FilesDeathTest, CopiesAndComparisonsStopOnceTheProcessEnds) {
    TemporaryFolder folder;
    const auto from = folder.path() / "big.wav";
    Files::writeAtomically(from, patterned(1'000'000));
    const auto copy = folder.path() / "copy.wav";
    // The exit codes tell the outcomes apart: 0 for Cancelled with no copy left, 2 for Cancelled
    // with a copy still there, 1 for a copy that ran to its end.
    EXPECT_EXIT(
        {
            ProcessEnd::begin();
            try {
                Files::copyNew(from, copy);
            } catch (const Cancelled&) {
                std::_Exit(Files::exists(copy) ? 2 : 0);
            }
            std::_Exit(1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            ProcessEnd::begin();
            try {
                // Even a file compared with itself must throw instead of answering, so no shortcut
                // for equal paths may come before the check.
                static_cast<void>(Files::sameContents(from, from));
            } catch (const Cancelled&) {
                std::_Exit(0);
            }
            std::_Exit(1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(Files, SameContentsComparesSizesThenEveryByte) {
    TemporaryFolder folder;
    const Bytes bytes = patterned(150'000);
    // Same size, with only the lowest bit of the last byte changed. A comparison that stops before
    // the final block would call the two equal.
    Bytes lastDiffers(bytes.begin(), bytes.end() - 1);
    lastDiffers.push_back(static_cast<std::uint8_t>(bytes.back() ^ 1));
    Bytes longer = bytes;
    // The extra byte leaves everything before it equal, so the two differ in size alone.
    longer.push_back(0);
    const auto write = [&](const char* name, const Bytes& content) {
        Files::writeAtomically(folder.path() / name, content);
        return folder.path() / name;
    };
    const auto a = write("a", bytes);
    struct Case {
        Path other;
        bool same;
    };
    for (const auto& [other, same] : {Case{write("b", bytes), true}, Case{a, true}, Case{write("c", lastDiffers), false},
                                      Case{write("d", longer), false}, Case{folder.path() / "missing", false},
                                      Case{folder.path(), false}}) {
        EXPECT_EQ(Files::sameContents(a, other), same) << other;
        // Asked the other way round too, because a missing file or a folder must give false on
        // either side and must not throw.
        EXPECT_EQ(Files::sameContents(other, a), same) << other;
    }
    // Two empty files count as equal, although there is no byte to compare.
    EXPECT_TRUE(Files::sameContents(write("e", {}), write("f", {})));
}

TEST(Defaults, KeepsTypesAndSurvivesADamagedFile) {
    TemporaryFolder folder;
    // The config folder does not exist yet, so storing the first value has to make it.
    Defaults defaults(folder.path() / "config" / "defaults.json");
    EXPECT_FALSE(defaults.boolean("mcp"));
    defaults.set("mcp", true);
    defaults.set("language", "fi");
    defaults.set("snapReach", 12.5);
    EXPECT_EQ(defaults.boolean("mcp"), true);
    EXPECT_FALSE(defaults.string("mcp")) << "a Boolean is not read as text";
    EXPECT_EQ(defaults.string("language"), "fi");
    EXPECT_EQ(defaults.number("snapReach"), 12.5);
    defaults.remove("language");
    EXPECT_FALSE(defaults.string("language"));

    // The file is changed behind the object's back. The next read must notice that and not answer
    // from values seen earlier.
    Files::writeAtomically(defaults.file(), std::string_view("{ damaged"));
    EXPECT_FALSE(defaults.boolean("mcp"));
    // Storing a value must work on a damaged file too, and leave one that can be read again.
    defaults.set("mcp", false);
    EXPECT_EQ(defaults.boolean("mcp"), false);
}

TEST(Defaults, ADamagedFileIsReadAsFarAsItCanBe) {
    TemporaryFolder folder;
    Defaults defaults(folder.path() / "defaults.json");
    struct Case {
        std::string text;
        std::optional<double> fps;
        std::optional<std::string> name;
    };
    // A reader that recurses once per level could run out of stack on 100,000 nested arrays. The
    // settings that follow them must still be found.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    // In the first text 1e400 is beyond the range of a double, so volume is lost but fps stays.
    // The third breaks off inside cut, after a string whose comma, brace and escaped quote must
    // not be taken for structure. In the fourth fps is an array and gives no number, while name
    // after it is still read. The last is no object and has no keys at all.
    for (const auto& [text, fps, name] : {
             Case{R"({"volume": 1e400, "fps": 30})", 30, std::nullopt},
             Case{R"({"list": )" + deep + R"(, "fps": 30, "name": "n"})", 30, "n"},
             Case{R"({"fps": 30, "name": "a,}\"b", "cut": {"x": [1, )", 30, "a,}\"b"},
             Case{R"({"fps": [1e400, {"a": 1}], "name": "n")", std::nullopt, "n"},
             Case{"[1, 2]", std::nullopt, std::nullopt},
         }) {
        // Cut to 40 characters, since the nested text runs past 200,000.
        SCOPED_TRACE(text.substr(0, 40));
        Files::writeAtomically(defaults.file(), std::string_view(text));
        EXPECT_EQ(defaults.number("fps"), fps);
        EXPECT_EQ(defaults.string("name"), name);
        // Out of range in the first text and absent from the others; both give nothing.
        EXPECT_FALSE(defaults.jsonText("volume"));
    }
    // A write keeps what could be read.
    defaults.set("volume", 0.5);
    // The last text of the loop was "[1, 2]", which has no settings, so there was no name to carry
    // over.
    EXPECT_EQ(defaults.string("name"), std::nullopt);
    Files::writeAtomically(defaults.file(), std::string_view(R"({"volume": 1e400, "name": "kept"})"));
    defaults.set("fps", 25.0);
    EXPECT_EQ(defaults.string("name"), "kept");
    EXPECT_EQ(defaults.number("fps"), 25);
}

}  // namespace
}  // namespace tarvi
