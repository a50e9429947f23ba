/*
 * Runs the built program's --new and --summary modes and compares the output, the exit status and
 * the files on disk exactly. Some projects are made by the program itself, others are written
 * directly through ProjectPackage to hold contents that --new does not give. Snapshots of the
 * files before and after a run show that a summary does not write. The last test runs the other
 * modes that open a project as well, to check that they report a bad path in the same words.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/Format/ProjectPackage.h"
#include "platform/json/Json.h"
#include "platform/system/FileBookmark.h"
#include "platform/system/Files.h"
#include "support/RunTarvi.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

// Runs the built program with TARVI_DEBUG set to debug, or unset when there is none.
Ran runWithDebug(const Path& folder, const std::optional<std::string>& debug, const std::vector<std::string>& arguments) {
    // The object needs a name: a temporary would be destroyed at the end of this line, before the
    // program starts. As a local it lasts until the run has finished.
    ScopedEnvironment environment("TARVI_DEBUG", debug);
    return runTarvi(folder, arguments);
}

// Three runs on the same path: the first makes the package, the second is refused, and the third
// is refused again with TARVI_DEBUG set. The later runs depend on the package left by the first.
TEST(HeadlessProject, NewMakesAPackageOnceAndRefusesAfterwards) {
    TemporaryFolder folder;
    // The folder h does not exist yet, so --new has to make it along with the package.
    const auto made = runWithDebug(folder.path(), std::nullopt, {"--new", "h/a.tvproj"});
    EXPECT_EQ(made.output, "");
    EXPECT_EQ(made.status, 0);

    const Path package = folder.path() / "h" / "a.tvproj";
    std::set<std::string> files;
    // The iterator also yields folders, so the comparison below would fail on an empty subfolder
    // too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(package))
        files.insert(entry.path().lexically_relative(package).string());
    EXPECT_EQ(files, std::set<std::string>{"project.json"});
    const auto text = Files::readText(package / "project.json");
    const auto project = json::parse(text);
    std::vector<std::string> keys;
    for (const auto& item : project.items()) keys.push_back(item.key());
    // Compared as a vector, so the order of the keys counts as well as their names.
    EXPECT_EQ(keys, (std::vector<std::string>{"bookmarks", "clips", "format", "groups", "lastBookmark", "lastClip",
                                              "lastVideo", "sources", "styles", "videos"}));
    EXPECT_EQ(project["format"], 1);
    // Parsing the file and writing it again in the pretty style must give the same text, down to
    // the spaces and the end of the file.
    EXPECT_EQ(text, json::dump(project, json::Style::pretty));

    const auto again = runWithDebug(folder.path(), std::nullopt, {"--new", "h/a.tvproj"});
    // The message has only the last part of the path, without "h/".
    EXPECT_EQ(again.output, "error: “a.tvproj” is already there.\n");
    EXPECT_EQ(again.status, 1);

    const auto debugged = runWithDebug(folder.path(), "", {"--new", "h/a.tvproj"});
    EXPECT_EQ(debugged.status, 1);
    // Splits the output after its first newline. That line must equal the whole output of the run
    // without debugging; the rest must be one line that names the ProjectError.
    const auto firstLineEnd = debugged.output.find('\n');
    ASSERT_NE(firstLineEnd, std::string::npos);
    EXPECT_EQ(debugged.output.substr(0, firstLineEnd + 1), again.output);
    const auto second = debugged.output.substr(firstLineEnd + 1);
    EXPECT_NE(second.find("ProjectError"), std::string::npos) << second;
    EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 1);
}

TEST(HeadlessProject, NewTakesTheNextArgumentAsItStands) {
    TemporaryFolder folder;
    // What follows --new is taken as a path even when it looks like an option, so the package is a
    // folder called "--summary" and the third argument makes nothing.
    const auto made = runWithDebug(folder.path(), std::nullopt, {"--new", "--summary", "other.tvproj"});
    EXPECT_EQ(made.status, 0);
    EXPECT_TRUE(Files::exists(folder.path() / "--summary" / "project.json"));
    EXPECT_FALSE(Files::exists(folder.path() / "other.tvproj"));
}

// Every file below the folder with its bytes, by path relative to it.
std::map<std::string, Bytes> filesBelow(const Path& folder) {
    // A map sorts by path, so two snapshots compare equal whatever order the folder is listed in.
    // Folders are left out, so an empty one that appeared would not be noticed.
    std::map<std::string, Bytes> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.emplace(entry.path().lexically_relative(folder).string(), Files::read(entry.path()));
    return files;
}

TEST(HeadlessProject, SummaryOfANewProjectLeavesThePackageAsItWas) {
    TemporaryFolder folder;
    ASSERT_EQ(runWithDebug(folder.path(), std::nullopt, {"--new", "a.tvproj"}).status, 0);
    // Taken of the whole temporary folder, so a file left beside the package would show up too.
    const auto before = filesBelow(folder.path());
    const auto summary = runWithDebug(folder.path(), std::nullopt, {"--summary", "a.tvproj"});
    EXPECT_EQ(summary.output, "0 sources (0 missing), 0 clips, 0 lines, 0 notes, 0 bookmarks, 0 videos\n");
    EXPECT_EQ(summary.status, 0);
    EXPECT_EQ(filesBelow(folder.path()), before);
}

TEST(HeadlessProject, SummaryShowsFoundAndMissingSourcesWithoutWriting) {
    TemporaryFolder folder;
    const Path footage = folder.path() / "footage";
    Files::makeFolders(footage);
    // The file is no movie; the lengths in the summary come from the project, where 75 seconds is
    // printed as 1:15.
    Files::writeAtomically(footage / "moved.mov", "footage");
    Project project;
    project.groups.push_back(SourceGroup{.name = "Day one"});
    // The bookmark has to be made while the file is still at its first path. The second source has
    // none and its file never exists, so it is the one counted as missing.
    const Source kept{.group = project.groups[0].id, .path = (footage / "moved.mov").string(),
                      .bookmark = FileBookmark::make(footage / "moved.mov"), .length = 75};
    const Source lost{.group = project.groups[0].id, .path = (footage / "lost.mov").string(), .length = 5};
    project.sources = {kept, lost};
    ProjectPackage::write(project, folder.path() / "a.tvproj");
    Files::makeFolders(footage / "sorted");
    // Both folder and name change, so the stored path leads nowhere. The summary still finds the
    // file and prints its new name.
    std::filesystem::rename(footage / "moved.mov", footage / "sorted" / "renamed.mov");
    const auto before = filesBelow(folder.path() / "a.tvproj");

    const auto summary = runWithDebug(folder.path(), std::nullopt, {"--summary", "a.tvproj"});
    EXPECT_EQ(summary.output,
              "Day one\n"
              "  renamed.mov  file, 1:15, 0 lines\n"
              "  lost.mov  file, 0:05, 0 lines  (missing)\n"
              "2 sources (1 missing), 0 clips, 0 lines, 0 notes, 0 bookmarks, 0 videos\n");
    EXPECT_EQ(summary.status, 0);
    // The new place is shown but not saved: the package keeps the old path.
    EXPECT_EQ(filesBelow(folder.path() / "a.tvproj"), before);
}

// A title an assistant set is kept exactly as sent; printed, its controls cannot reach the terminal.
TEST(HeadlessProject, SummaryWritesControlCharactersOfStoredTextsEscaped) {
    TemporaryFolder folder;
    Project project;
    // The nul is added as a char because a literal converted to a string ends at its first nul.
    // The last literal is split because \x9B would otherwise take in the digits 31. The bytes C2
    // 9B are U+009B in UTF-8, the one-character form of escape and "[".
    project.newVideo(std::string("Bell\a, escape\x1b[2J, nul") + '\0' + ", csi\xC2\x9B" + "31m", Video::Aspect::vertical);
    ProjectPackage::write(project, folder.path() / "a.tvproj");

    const auto summary = runWithDebug(folder.path(), std::nullopt, {"--summary", "a.tvproj"});
    // Only the control characters are escaped; the "[2J" and "31m" after them stay as plain text.
    EXPECT_EQ(summary.output,
              "V1  Bell\\u0007, escape\\u001b[2J, nul\\u0000, csi\\u009b31m  9:16, 0 cuts, 0.0 s\n"
              "0 sources (0 missing), 0 clips, 0 lines, 0 notes, 0 bookmarks, 1 video\n");
    EXPECT_EQ(summary.status, 0);
}

// A path where nothing is says so, in every mode that reads a project; what is there but is no
// project is told as damaged.
TEST(HeadlessProject, APathWithNoProjectIsToldApartFromADamagedOne) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.path() / "empty.tvproj");
    Files::writeAtomically(folder.path() / "plain.tvproj", std::string_view("not a folder"));
    const std::string nothing = "error: “nothing.tvproj” could not be opened: No such file or directory.\n";
    // Neither the video V1 nor a.mp4 exists either, yet the message is about the project, so that
    // is what each mode reports first.
    const struct {
        std::vector<std::string> arguments;
        std::string output;
    } cases[] = {
        {{"--summary", "nothing.tvproj"}, nothing},
        {{"--export", "nothing.tvproj", "V1", "out.mp4"}, nothing},
        {{"--still", "nothing.tvproj", "V1", "1", "out"}, nothing},
        {{"--add-files", "nothing.tvproj", "a.mp4"}, nothing},
        {{"--transcribe", "nothing.tvproj", "all"}, nothing},
        {{"--summary", "empty.tvproj"},
         "error: “empty.tvproj” could not be opened. It is damaged or is not a Tarvi project.\n"},
        {{"--summary", "plain.tvproj"},
         "error: “plain.tvproj” could not be opened. It is damaged or is not a Tarvi project.\n"},
    };
    for (const auto& each : cases) {
        const auto ran = runWithDebug(folder.path(), std::nullopt, each.arguments);
        // The first two arguments are added to a failure to tell which case it was.
        EXPECT_EQ(ran.output, each.output) << each.arguments[0] << ' ' << each.arguments[1];
        EXPECT_EQ(ran.status, 1);
    }
}

}  // namespace
}  // namespace tarvi
