/*
 * Calls the library tools directly, without a host or an editor, and checks their replies and what
 * they leave on disk. A tool either returns its text or throws a UserError whose message is meant
 * for the assistant, and the tests compare both word for word. Every test runs on an empty
 * temporary library set before it and unset after it, while a second folder holds the files a
 * playbook may name from outside. The refusal tests also check that the library gained nothing.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <set>

#include "app/MCP/MCPLibraryTools.h"
#include "core/Playbooks/Library.h"
#include "core/Playbooks/Playbooks.h"
#include "platform/json/Json.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

class MCPLibraryToolsTest : public testing::Test {
protected:
    void SetUp() override { Library::setOverride(library.path()); }
    // The override outlives the fixture, so leaving it would point later tests at a deleted
    // folder.
    void TearDown() override { Library::setOverride(std::nullopt); }

    Path touch(const Path& path, const std::string& content = "x") {
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the content is on
        // disk before the path is returned.
        std::ofstream(path) << content;
        return path;
    }
    // Turns the expected error into a string to compare. Another type of exception passes through
    // and fails the test, and a tool that throws nothing gives “(no error)”, which matches no
    // expected message.
    static std::string failure(const std::function<void()>& tool) {
        try {
            tool();
        } catch (const UserError& error) {
            return error.what();
        }
        return "(no error)";
    }

    TemporaryFolder library;
    TemporaryFolder elsewhere;
};

TEST_F(MCPLibraryToolsTest, ListSoundsCapsAt300LinesAndFilters) {
    EXPECT_EQ(MCPLibraryTools::listSounds(json::Value::object()), "The sound library is empty.");
    // Numbers from 1000 to 1339 all have four digits, so sorting by name and by number agree. With
    // the ten below that makes 350 sounds, 50 more than are listed.
    for (int i = 0; i < 340; ++i) touch(Library::sounds() / ("pop" + std::to_string(1000 + i) + ".wav"));
    for (int i = 0; i < 10; ++i) touch(Library::sounds() / "Whooshes" / ("Air" + std::to_string(i) + ".mp3"));

    const auto all = MCPLibraryTools::listSounds(json::Value::object());
    const auto lastBreak = all.rfind('\n');
    EXPECT_EQ(all.substr(lastBreak + 1), "…and 50 more; search to narrow it.");
    // 300 names, each followed by a line break, then the closing sentence without one: 301 lines
    // in all.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 300);
    // In plain byte order “Whooshes” would come first, as capitals sort before small letters. The
    // list does not go by that order.
    EXPECT_EQ(all.substr(0, all.find('\n')), "pop1000.wav");

    // The search is trimmed, ignores case and is matched against folder and name together.
    EXPECT_EQ(MCPLibraryTools::listSounds({{"search", " whooshes/AIR3 "}}), "Whooshes/Air3.mp3");
    EXPECT_EQ(MCPLibraryTools::listSounds({{"search", "boing"}}), "No sound's folder or name holds “boing”.");
}

TEST_F(MCPLibraryToolsTest, ReadAndListPlaybooks) {
    const auto hearts = json::parse(MCPLibraryTools::readPlaybook({{"playbook", " stock.hearts\t"}}));
    EXPECT_EQ(hearts.at("name"), "Hearts");
    // The reply quotes the id after trimming, without the spaces that were sent.
    EXPECT_EQ(failure([] { MCPLibraryTools::readPlaybook({{"playbook", " nope "}}); }),
              "There is no playbook nope; list_playbooks names them.");

    const auto listing = MCPLibraryTools::listPlaybooks();
    // A playbook with values gets a “values:” part after its description, whose own full stop
    // stays before the semicolon. One without values, such as the confetti below, ends its line at
    // the description.
    EXPECT_NE(listing.find("stock.hearts “Hearts” (overlay): Hearts float up across the frame, for a cute moment.; "
                           "values: hearts\n"),
              std::string::npos);
    EXPECT_NE(listing.find("stock.confetti “Confetti” (overlay): A burst of confetti from the middle, for a win.\n"),
              std::string::npos);
}

TEST_F(MCPLibraryToolsTest, WritePlaybookSavesAnObjectOrText) {
    const json::Value playbook = {{"name", "Wave"}, {"layers", json::Value::array({{{"text", "hi"}}})}};
    const auto reply = MCPLibraryTools::writePlaybook({{"playbook", playbook}});
    // The newly saved playbook comes last in the library, after the stock ones.
    const auto saved = Playbooks::library().back();
    EXPECT_EQ(saved.playbook.name, "Wave");
    EXPECT_EQ(reply, "Saved “Wave” to the library as " + saved.id() + ", version 1.");

    auto again = playbook;
    // Sending the id back makes the save a new version of the same playbook; without it the first
    // save was given an id of its own.
    again["id"] = saved.id();
    EXPECT_EQ(MCPLibraryTools::writePlaybook({{"playbook", json::dump(again, json::Style::compact)}}),
              "Saved “Wave” to the library as " + saved.id() + ", version 2.");

    EXPECT_EQ(failure([] { MCPLibraryTools::writePlaybook(json::Value::object()); }), "Send the playbook's JSON.");
    // The unknown fields sit in two different layers, so stopping at the first fault would miss
    // “wobble”. Two faults on two lines make the single line break counted below.
    const auto bad = failure([] {
        MCPLibraryTools::writePlaybook({{"playbook", R"({"name":"Bad","layers":[{"text":"a","bogus":1},{"text":"b","wobble":1}]})"}});
    });
    // Every fault, a line each.
    EXPECT_EQ(std::count(bad.begin(), bad.end(), '\n'), 1) << bad;
    EXPECT_NE(bad.find("layers[1]: “wobble” is not a field of a layer."), std::string::npos) << bad;
    // One more than the stock: version 2 took the place of version 1, and the bad playbook was not
    // saved.
    EXPECT_EQ(Playbooks::library().size(), Playbooks::stock().size() + 1);
}

// The first bytes of a PNG picture and of a WAV sound, which is what a layer's file is known by.
const std::string png = "\x89PNG\r\n\x1a\n";
// The length is spelled out because the text holds NUL characters: 4 letters, 4 NULs and 4 letters
// make 12.
const std::string wav = std::string("RIFF\0\0\0\0WAVE", 12);

TEST_F(MCPLibraryToolsTest, WritePlaybookCopiesFilesNamedByAbsolutePathIntoItsAssets) {
    // Two different pictures share the name “logo.png”, so their copies would collide in the one
    // assets folder.
    const auto one = touch(elsewhere.path() / "a" / "logo.png", png + "one");
    const auto two = touch(elsewhere.path() / "b" / "logo.png", png + "two");
    const auto sound = touch(elsewhere.path() / "ding.wav", wav + "ding");
    const json::Value playbook = {
        {"name", "Logos"},
        {"layers", json::Value::array({{{"image", one.string()}}, {{"image", two.string()}},
                                       {{"image", one.string()}}, {{"sound", sound.string()}}})}};
    MCPLibraryTools::writePlaybook({{"playbook", playbook}});

    const auto saved = Playbooks::library().back();
    // Must stop here if there is no folder, since it is dereferenced at the end.
    ASSERT_TRUE(saved.folder);
    const auto& layers = saved.playbook.layers;
    ASSERT_EQ(layers.size(), 4u);
    // The first picture keeps its name and the second becomes “logo 2.png”. The third layer names
    // the first file again and shares its copy, so no “logo 3.png” is made.
    EXPECT_EQ(layers[0].image, "assets/logo.png");
    EXPECT_EQ(layers[1].image, "assets/logo 2.png");
    EXPECT_EQ(layers[2].image, "assets/logo.png");
    EXPECT_EQ(layers[3].sound, "assets/ding.wav");
    EXPECT_EQ(Files::readText(*saved.folder / "assets" / "logo 2.png"), png + "two");
}

TEST_F(MCPLibraryToolsTest, APlaybookNameLongerThanAFolderNameMayBeIsCutOnACharacter) {
    // 300 bytes: "é" is two of them.
    const std::string name = "x" + [] {
        std::string text;
        for (int i = 0; i < 150; ++i) text += "é";
        return text;
    }();
    // 299 bytes are the “x” and 149 whole “é”, so the name itself is valid text. Saving it twice
    // without an id makes two playbooks that want the same folder name.
    for (int saves = 0; saves < 2; ++saves)
        MCPLibraryTools::writePlaybook(
            {{"playbook", {{"name", name.substr(0, 299)}, {"layers", json::Value::array({{{"text", "hi"}}})}}}});
    // The extension takes 7 of 255 bytes and leaves 248. The “x” makes whole characters end at odd
    // counts, so 247 are kept. “ 2” takes two more and leaves 246, so 245 are kept. Both folder
    // names come to 254 bytes.
    std::set<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(Library::playbooks()))
        folders.insert(entry.path().filename().string());
    // Cut before the "é" that would not fit whole, then the number and the extension: 255 bytes
    // less one.
    EXPECT_EQ(folders, (std::set<std::string>{name.substr(0, 247) + ".tvplay", name.substr(0, 245) + " 2.tvplay"}));
    // The cut concerns the folder; the playbook keeps its full name.
    EXPECT_EQ(Playbooks::library().back().playbook.name, name.substr(0, 299));
}

TEST_F(MCPLibraryToolsTest, NamesHoldingControlCharactersAreRefusedBeforeTheyBecomeFolders) {
    using namespace std::string_literals;
    // Names that contain a NUL need the s suffix, or the literal would end there and the case
    // would test a shorter, different text.
    const struct {
        std::string key;
        std::string text;
    } cases[] = {
        {"name", "\0"s}, {"name", "Wave\0Two"s}, {"name", "\x1b[2J"}, {"name", "two\nlines"}, {"name", "\xc2\x85"},
        {"id", "mine\0"s},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        json::Value playbook = {{"name", "Wave"}, {"layers", json::Value::array({{{"text", "hi"}}})}};
        // Replaces the valid name or adds an id, so the playbook has one fault at a time.
        playbook[each.key] = each.text;
        EXPECT_EQ(failure([&] { MCPLibraryTools::writePlaybook({{"playbook", playbook}}); }),
                  each.key + ": may not contain control characters.");
    }
    // Not even a stray folder is left in the library.
    EXPECT_EQ(Playbooks::library().size(), Playbooks::stock().size());
    std::error_code ignored;
    // The playbooks folder may not have been made at all, which is as good as empty.
    EXPECT_TRUE(!Files::exists(Library::playbooks()) || std::filesystem::is_empty(Library::playbooks(), ignored));
}

TEST_F(MCPLibraryToolsTest, PathsThatCannotBeTakenAreRefusedSayingWhy) {
    const auto picture = touch(elsewhere.path() / "pic.png", png + "picture");
    const auto linked = elsewhere.path() / "linked.png";
    // The link leads to a proper picture, so being a link is the one reason to refuse it.
    std::filesystem::create_symlink(picture, linked);
    const auto text = touch(elsewhere.path() / "notes.png", "not a picture");
    const auto still = touch(elsewhere.path() / "still.mp4", png + "a picture");
    const auto pipe = elsewhere.path() / "pipe.png";
    // Opening a pipe for reading blocks until someone writes to it. A tool that looked at the
    // content before the type of file would hang here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Its name ends like a picture's, so it gets past the check of the name and reaches the one
    // for regular files. The plain folder in the first case is already refused by its name.
    const auto folderNamedAsPicture = elsewhere.path() / "folder.png";
    std::filesystem::create_directory(folderNamedAsPicture);
    // A message that starts with a space follows the quoted path in the reply; the one that starts
    // with a colon stands without it. The path with “..” leads back to the existing picture and is
    // refused for the way it is written.
    const struct {
        std::string key;
        std::string path;
        std::string message;
    } cases[] = {
        {"image", elsewhere.path().string(), " is not a picture by its name."},
        {"image", folderNamedAsPicture.string(), " is not a regular file."},
        {"image", pipe.string(), " is not a regular file."},
        {"image", (elsewhere.path() / "missing.png").string(), " is not there."},
        {"image", (elsewhere.path() / ".." / elsewhere.path().filename() / "pic.png").string(),
         " climbs out of the playbook."},
        {"sound", picture.string(), " is not a sound by its name."},
        {"image", linked.string(), " is a link; name the file it leads to."},
        {"image", text.string(), " is not a picture."},
        {"video", still.string(), " is not a movie."},
        // The file system would read the picture's path, cut short at the NUL.
        {"image", picture.string() + std::string("\0.png", 5), ": may not contain control characters."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.path);
        const json::Value playbook = {{"name", "X"}, {"layers", json::Value::array({{{each.key, each.path}}})}};
        const bool quoted = each.message.starts_with(" ");
        EXPECT_EQ(failure([&] { MCPLibraryTools::writePlaybook({{"playbook", playbook}}); }),
                  "layers[0]." + each.key + (quoted ? ": " + each.path : "") + each.message);
    }
    // Counted once after all cases, so a single playbook saved along the way would show.
    EXPECT_EQ(Playbooks::library().size(), Playbooks::stock().size());
}

}  // namespace
}  // namespace tarvi
