#include <gtest/gtest.h>

#include "platform/system/Defaults.h"
#include "platform/system/Files.h"
#include "platform/system/UserError.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
    TemporaryFolder folder;
    const auto file = folder.path() / "a.json";
    Files::writeAtomically(file, std::string_view("first, longer text"));
    Files::writeAtomically(file, std::string_view("second"));
    EXPECT_EQ(Files::readText(file), "second");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(Files, FailuresAreFileErrorsNamingTheFile) {
    TemporaryFolder folder;
    EXPECT_THROW(Files::read(folder.path() / "missing"), FileError);
    EXPECT_THROW(Files::read(folder.path()), FileError);
    try {
        Files::writeAtomically(folder.path() / "no" / "such" / "b.json", std::string_view("x"));
        FAIL();
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("“b.json”"), std::string::npos) << error.what();
    }
    Files::writeAtomically(folder.path() / "plain", std::string_view("x"));
    EXPECT_THROW(Files::makeFolders(folder.path() / "plain"), FileError);
}

TEST(Defaults, KeepsTypesAndSurvivesADamagedFile) {
    TemporaryFolder folder;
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

    Files::writeAtomically(defaults.file(), std::string_view("{ damaged"));
    EXPECT_FALSE(defaults.boolean("mcp"));
    defaults.set("mcp", false);
    EXPECT_EQ(defaults.boolean("mcp"), false);
}

}  // namespace
}  // namespace tarvi
