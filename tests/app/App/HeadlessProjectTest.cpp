#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

#include "platform/json/Json.h"
#include "platform/system/Files.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

struct Outcome {
    std::string output;
    int status = -1;
};

// Runs the built program in folder with the shell line given after its path, capturing standard
// output.
Outcome runTarvi(const Path& folder, const std::string& environment, const std::string& arguments) {
    const std::string line =
        "cd '" + folder.string() + "' && " + environment + " '" + std::string(TARVI_BINARY) + "' " + arguments;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(line.c_str(), "r"), pclose);
    Outcome outcome;
    char buffer[4096];
    while (const auto got = std::fread(buffer, 1, sizeof buffer, pipe.get())) outcome.output.append(buffer, got);
    const int status = pclose(pipe.release());
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(HeadlessProject, NewMakesAPackageOnceAndRefusesAfterwards) {
    TemporaryFolder folder;
    const auto made = runTarvi(folder.path(), "env -u TARVI_DEBUG", "--new h/a.tvproj");
    EXPECT_EQ(made.output, "");
    EXPECT_EQ(made.status, 0);

    const Path package = folder.path() / "h" / "a.tvproj";
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(package))
        files.insert(entry.path().lexically_relative(package).string());
    EXPECT_EQ(files, std::set<std::string>{"project.json"});
    const auto text = Files::readText(package / "project.json");
    const auto project = json::parse(text);
    std::vector<std::string> keys;
    for (const auto& item : project.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"bookmarks", "clips", "format", "groups", "lastBookmark", "lastClip",
                                              "lastVideo", "sources", "styles", "videos"}));
    EXPECT_EQ(project["format"], 1);
    EXPECT_EQ(text, json::dump(project, json::Style::pretty));

    const auto again = runTarvi(folder.path(), "env -u TARVI_DEBUG", "--new h/a.tvproj");
    EXPECT_EQ(again.output, "error: “a.tvproj” is already there.\n");
    EXPECT_EQ(again.status, 1);

    const auto debugged = runTarvi(folder.path(), "env TARVI_DEBUG=", "--new h/a.tvproj");
    EXPECT_EQ(debugged.status, 1);
    const auto firstLineEnd = debugged.output.find('\n');
    ASSERT_NE(firstLineEnd, std::string::npos);
    EXPECT_EQ(debugged.output.substr(0, firstLineEnd + 1), again.output);
    const auto second = debugged.output.substr(firstLineEnd + 1);
    EXPECT_NE(second.find("ProjectError"), std::string::npos) << second;
    EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 1);
}

TEST(HeadlessProject, NewTakesTheNextArgumentAsItStands) {
    TemporaryFolder folder;
    const auto made = runTarvi(folder.path(), "env -u TARVI_DEBUG", "--new --summary other.tvproj");
    EXPECT_EQ(made.status, 0);
    EXPECT_TRUE(Files::exists(folder.path() / "--summary" / "project.json"));
    EXPECT_FALSE(Files::exists(folder.path() / "other.tvproj"));
}

}  // namespace
}  // namespace tarvi
