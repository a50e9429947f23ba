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
    EXPECT_FALSE(Files::exists(folder.path() / "out.wav"));
}

TEST(Files, SameContentsComparesSizesThenEveryByte) {
    TemporaryFolder folder;
    const Bytes bytes = patterned(150'000);
    Bytes lastDiffers = bytes;
    lastDiffers.back() ^= 1;
    Bytes longer = bytes;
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
        EXPECT_EQ(Files::sameContents(other, a), same) << other;
    }
    EXPECT_TRUE(Files::sameContents(write("e", {}), write("f", {})));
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
