/*
 * Tests Playbooks::write and Playbooks::diff. A save gives a new playbook its id and folder, or
 * raises the version of a known one, keeps the previous file under versions, copies in assets and
 * adds a line to changes.jsonl. The fixture points the library and TMPDIR into a temporary folder,
 * so the tests can check both what a save left behind and that its working folder is gone. The
 * failing cases check that a refused save leaves the library as it was. The diff tests cover the
 * change descriptions that the log lines hold.
 */
#include <regex>

#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"
#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "platform/system/Uuid.h"
#include "PlaybookStoreFixture.h"

namespace tarvi {
namespace {

using PlaybookSaving = PlaybookStoreTest;

// One text layer is enough for the playbook to pass the checks and be saved.
Playbook named(const std::string& name) { return Playbook{.name = name, .layers = {PlaybookLayer{.text = "hi"}}}; }

// Takes only lines that end in a line break, so a log entry written without one would be missing
// from the result and fail the counts.
std::vector<std::string> logLines(const Path& folder) {
    std::vector<std::string> lines;
    std::string all = Files::readText(folder / "changes.jsonl");
    for (std::size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(all.substr(start, end - start));
    return lines;
}

TEST_F(PlaybookSaving, ANewPlaybookGetsAnIdVersionOneAndAFolderNamedAfterIt) {
    const auto book = Playbooks::write(named("Intro"), {}, "Tarvi");
    ASSERT_TRUE(book.playbook.id);
    EXPECT_TRUE(Uuid::parse(*book.playbook.id));
    EXPECT_EQ(book.playbook.id->size(), 36u);
    EXPECT_EQ(*book.playbook.id, Uuid::parse(*book.playbook.id)->text());  // upper case
    EXPECT_EQ(book.version(), 1);
    EXPECT_EQ(book.folder, Library::playbooks() / "Intro.tvplay");
    EXPECT_TRUE(std::filesystem::is_directory(*book.folder / "versions"));
    // The file on disk must hold the playbook as returned, with its new id and version, not as
    // passed in.
    EXPECT_EQ(Files::read(*book.folder / "playbook.json"), Playbooks::encoded(book.playbook));

    const auto lines = logLines(*book.folder);
    ASSERT_EQ(lines.size(), 1u);
    // Fixes the order of the keys and the time as UTC in whole seconds. A first version has
    // nothing to compare with, so its changes are empty.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\{"at":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ","by":"Tarvi","changes":\[\],"version":1\})")))
        << lines[0];

    // The same name without an id is a new playbook, not an overwrite, so the folder takes the
    // next free number.
    EXPECT_EQ(Playbooks::write(named("Intro"), {}, "Tarvi").folder, Library::playbooks() / "Intro 2.tvplay");
    EXPECT_EQ(Playbooks::write(named("Intro"), {}, "Tarvi").folder, Library::playbooks() / "Intro 3.tvplay");
    // Slashes and colons become dashes, so a name cannot open a subfolder. A name of blanks falls
    // back to "Playbook".
    EXPECT_EQ(Playbooks::write(named("A/B: C"), {}, "Tarvi").folder, Library::playbooks() / "A-B- C.tvplay");
    EXPECT_EQ(Playbooks::write(named("   "), {}, "Tarvi").folder, Library::playbooks() / "Playbook.tvplay");
    // Three called Intro, one "A-B- C" and one "Playbook" make five.
    EXPECT_EQ(Playbooks::library().size(), Playbooks::stock().size() + 5);  // the cache was emptied
    EXPECT_TRUE(Folders::entries(temporary()).empty());
}

TEST_F(PlaybookSaving, SavingVersionThreeMakesFourAndKeepsThree) {
    put("A.tvplay", R"({"id":"p","version":3,"name":"A","about":"old","layers":[{"text":"a"}],"params":{"version":{"type":"text","value":"1"}}})");
    // Read before the save, to compare the kept copy with the old file's exact text.
    const std::string versionThree = Files::readText(Library::playbooks() / "A.tvplay" / "playbook.json");
    // An earlier log entry, which the save must add to and not replace.
    writeFile(Library::playbooks() / "A.tvplay" / "changes.jsonl", "{\"old\":1}\n");
    Playbooks::library();  // a cached listing must not hide the new version afterwards

    Playbook changed = Playbooks::find("p")->playbook;
    changed.name = "B";
    changed.about.reset();
    changed.version = 17;  // ignored
    changed.params->at("version").value = "2";
    changed.layers.push_back(PlaybookLayer{.shape = "rect"});
    const auto book = Playbooks::write(changed, {}, "Claude");

    // Counted on from the stored 3; the 17 set above has no effect.
    EXPECT_EQ(book.version(), 4);
    EXPECT_EQ(book.id(), "p");
    // A new name does not move the folder, so paths to it stay valid.
    EXPECT_EQ(book.folder, Library::playbooks() / "A.tvplay");
    EXPECT_EQ(Files::readText(*book.folder / "versions" / "3.json"), versionThree);
    EXPECT_EQ(Playbooks::find("p")->playbook.name, "B");

    const auto lines = logLines(*book.folder);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "{\"old\":1}");
    const auto line = json::parse(lines[1]);
    EXPECT_EQ(line["by"], "Claude");
    EXPECT_EQ(line["version"], 4);
    // An added object is logged by its size as compact JSON, here 16 bytes.
    const std::size_t shapeBytes = std::string(R"({"shape":"rect"})").size();
    // The lines come sorted by path. params.version changed from 1 to 2 but is not listed, because
    // the diff skips keys called "version" at any depth.
    EXPECT_EQ(line["changes"], json::Value({"about: removed", "layers[1]: added (" + std::to_string(shapeBytes) + " bytes)",
                                            "name: \u201CA\u201D \u2192 \u201CB\u201D"}));
    EXPECT_TRUE(lines[1].starts_with("{\"at\":\""));
}

TEST_F(PlaybookSaving, TheHighestVersionNumberIsNotOverrun) {
    // This is the largest signed 64-bit number, so adding one would overflow. The save must refuse
    // instead.
    put("P.tvplay", R"({"id":"p","version":9223372036854775807,"name":"P","layers":[{"text":"a"}]})");
    EXPECT_THROW(Playbooks::write(Playbooks::find("p")->playbook, {}, "Tarvi"), Problem);
}

TEST_F(PlaybookSaving, AChangedStockPlaybookBecomesANewOne) {
    // Works on a copy, so the stock playbook can be compared with its old text at the end.
    Playbook hearts = Playbooks::find("stock.hearts")->playbook;
    hearts.about = "Mine";
    const auto book = Playbooks::write(hearts, {}, "Tarvi");
    // Stock playbooks are not written to. The save makes a new playbook with its own id, which
    // starts at version 1.
    EXPECT_NE(book.id(), "stock.hearts");
    EXPECT_EQ(book.version(), 1);
    EXPECT_EQ(book.folder, Library::playbooks() / "Hearts.tvplay");
    EXPECT_EQ(Playbooks::find("stock.hearts")->playbook.about, "Hearts float up across the frame, for a cute moment.");
}

TEST_F(PlaybookSaving, AnUnknownIdIsKeptForANewPlaybook) {
    Playbook playbook = named("Kept");
    playbook.id = "my-own";
    // The id matches nothing in the library, so this is a new playbook, but it keeps the id it
    // came with.
    EXPECT_EQ(Playbooks::write(playbook, {}, "Tarvi").id(), "my-own");
}

TEST_F(PlaybookSaving, AssetsAreCopiedAndLogged) {
    const Path folder = put("Logo.tvplay", R"({"id":"p","name":"Logo","layers":[{"image":"assets/icons/star.png"}]})");
    writeFile(folder / "assets" / "icons" / "star.png", "old star");
    writeFile(root() / "new-star.png", "new star");
    writeFile(root() / "moon.png", "moon");

    Playbook playbook = Playbooks::find("p")->playbook;
    playbook.layers.push_back(PlaybookLayer{.image = "assets/moon.png"});
    // Each pair is a source file and its name below assets. The star replaces one already there,
    // the moon is new.
    const auto book = Playbooks::write(playbook, {{root() / "new-star.png", "icons/star.png"}, {root() / "moon.png", "moon.png"}}, "Tarvi");
    EXPECT_EQ(Files::readText(*book.folder / "assets" / "icons" / "star.png"), "new star");
    EXPECT_EQ(Files::readText(*book.folder / "assets" / "moon.png"), "moon");
    const auto line = logLines(*book.folder).back();
    // Both are logged as "added", including the star that replaced an older file.
    EXPECT_NE(line.find(R"("added assets/icons/star.png","added assets/moon.png")"), std::string::npos) << line;
}

TEST_F(PlaybookSaving, AssetNamesMustStayInsideTheAssetsFolder) {
    writeFile(root() / "x.png", "x");
    const Path outside = root() / "outside";
    std::filesystem::create_directories(outside);
    const Path folder = put("P.tvplay", R"({"id":"p","name":"P","layers":[{"text":"a"}]})");
    std::filesystem::create_directories(folder / "assets");
    // A link out of the assets folder: "link/x.png" has no ".." in it, yet a copy would land
    // outside.
    std::filesystem::create_directory_symlink(outside, folder / "assets" / "link");
    const std::string before = Files::readText(folder / "playbook.json");

    // Climbing directly, climbing from a subfolder, an absolute path, an empty name, and the link.
    for (const std::string name : {"../x.png", "a/../../x.png", "/tmp/x.png", "", "link/x.png"}) {
        Playbook playbook = Playbooks::find("p")->playbook;
        try {
            Playbooks::write(playbook, {{root() / "x.png", name}}, "Tarvi");
            // Unlike FAIL, this lets the loop go on to the remaining names.
            ADD_FAILURE() << name;
        } catch (const Problem& problem) {
            EXPECT_EQ(problem.message(), "The asset name \u201C" + name + "\u201D must be a path inside the playbook's assets folder.");
        }
    }
    EXPECT_TRUE(Folders::entries(outside).empty());
    EXPECT_EQ(Files::readText(folder / "playbook.json"), before);
    EXPECT_TRUE(Folders::entries(temporary()).empty());
}

TEST_F(PlaybookSaving, AFailedCheckLeavesTheLibraryAsItWas) {
    Playbook playbook = named("Bad");
    playbook.layers = {PlaybookLayer{.image = "assets/missing.png"}, PlaybookLayer{.video = "../up.mp4"}};
    try {
        Playbooks::write(playbook, {}, "Tarvi");
        FAIL();
    } catch (const Problem& problem) {
        // Both faults come in one message, one per line, rather than stopping at the first.
        EXPECT_EQ(problem.message(),
                  "layers[0].image: assets/missing.png is not in the playbook.\nlayers[1].video: ../up.mp4 climbs out of the playbook.");
    }
    // Not even the library folder was created, so the check comes before the first write there.
    EXPECT_FALSE(Files::exists(Library::playbooks()));
    EXPECT_TRUE(Folders::entries(temporary()).empty());
}

TEST_F(PlaybookSaving, AFailedCopyOfThePreviousVersionFailsTheSave) {
    const Path folder = put("P.tvplay", R"({"id":"p","version":2,"name":"P","layers":[{"text":"a"}]})");
    // A folder with something in it stands where the copy of version 2 has to go, so that copy
    // cannot be written.
    std::filesystem::create_directories(folder / "versions" / "2.json" / "in-the-way");
    Playbook playbook = Playbooks::find("p")->playbook;
    playbook.name = "Q";
    EXPECT_THROW(Playbooks::write(playbook, {}, "Tarvi"), FileError);
    // Without its old version kept, the save must not replace the playbook, so the name is still
    // P.
    EXPECT_EQ(Playbooks::load(folder).playbook.name, "P");
    EXPECT_TRUE(Folders::entries(temporary()).empty());
}

TEST_F(PlaybookSaving, AnAssetStillInTheCloudStopsTheSaveBeforeAnythingIsWritten) {
    writeFile(root() / "far.png", "x");
    // Makes far.png count as not downloaded, although it lies on the disk. TearDown puts the cloud
    // files back.
    CloudFiles::use(std::make_shared<AwayFiles>(std::set<std::string>{"far.png"}));
    EXPECT_THROW(Playbooks::write(named("Far"), {{root() / "far.png", "far.png"}}, "Tarvi"), Problem);
    EXPECT_FALSE(Files::exists(Library::playbooks()));
}

TEST(PlaybookDiff, DescribesEachChangedLeaf) {
    struct Case {
        const char* before;
        const char* after;
        std::vector<std::string> lines;
    };
    const std::string fifty(50, 'x');
    // A variable of its own because the case below keeps only a pointer to its text, which has to
    // last until the loop.
    const std::string before = R"({"about":")" + fifty + R"("})";
    // Values are compared by their text, so "1" and 1 are equal. Texts are quoted and cut after 40
    // characters, while objects show only their size: {"t":"x"} is 9 bytes. Input that is not
    // JSON, or has no object at the top, gives no lines.
    const Case cases[] = {
        {R"({"a":1})", R"({"a":1})", {}},
        {R"({"a":"1"})", R"({"a":1})", {}},
        {R"({"a":1,"b":true})", R"({"a":2.5})", {"a: 1 \u2192 2.5", "b: removed"}},
        {R"({"l":[1]})", R"({"l":[1,{"t":"x"}]})", {"l[1]: added (9 bytes)"}},
        {R"({"l":[1,2]})", R"({"l":[3]})", {"l[0]: 1 \u2192 3", "l[1]: removed"}},
        {R"({"version":1,"p":{"version":{"v":"1"}}})", R"({"version":2,"p":{"version":{"v":"2"}}})", {}},
        {before.c_str(), R"({"about":"abc"})", {"about: \u201C" + std::string(40, 'x') + "\u2026\u201D \u2192 \u201Cabc\u201D"}},
        {R"({"a":null})", R"({"a":"x"})", {"a: null \u2192 \u201Cx\u201D"}},
        {R"({"a":{}})", R"({"a":"x"})", {"a: (2 bytes) \u2192 \u201Cx\u201D"}},
        {R"({})", R"({"n":"é"})", {"n: added \u201Cé\u201D"}},
        {R"({"a":1})", "not json", {}},
        {"3", "4", {}},
    };
    std::string family;
    // Each family is one visible character made of five code points, 18 bytes in all.
    for (int i = 0; i < 41; ++i) family += "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    // The cut counts visible characters, not bytes: of 41 families 40 stay, 738 / 41 * 40 = 720
    // bytes, and none is split in the middle.
    EXPECT_EQ(Playbooks::diff(bytesOf("{}"), bytesOf(R"({"t":")" + family + R"("})")),
              std::vector<std::string>{"t: added \u201C" + family.substr(0, family.size() / 41 * 40) + "\u2026\u201D"});
    for (const auto& c : cases) EXPECT_EQ(Playbooks::diff(bytesOf(c.before), bytesOf(c.after)), c.lines) << c.before << " / " << c.after;
}

}  // namespace
}  // namespace tarvi
