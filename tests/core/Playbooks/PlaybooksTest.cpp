/*
 * Exercises the playbook store on real folders: listing the library, finding a playbook by id or
 * by a project's reference, copying one into a project and encoding it. Tests put playbooks into
 * the library first and then ask Playbooks, whose listing is cached, so a playbook added after a
 * listing shows only once the cache is cleared or old. Copies land in the project's "playbooks"
 * folder under id and version, and a reference that gives both is looked up there too. The cloud
 * tests install their own CloudFiles before they list or check.
 */
#include <sys/stat.h>

#include "core/Playbooks/Problem.h"
#include <cmath>

#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "PlaybookStoreFixture.h"

namespace tarvi {
namespace {

// The name is not escaped, and the extra text goes in right after it, so it has to start with a
// comma and hold whole members, as in ,"id":"p".
std::string playbookText(const std::string& name, const std::string& more = "") {
    return R"({"name":")" + name + "\"" + more + R"(,"layers":[{"text":"a"}]})";
}

// Skips as many books as there are in stock, which relies on library() listing the stock first;
// the rest keep their listed order.
std::vector<std::string> ids(const std::vector<Book>& books) {
    std::vector<std::string> out;
    for (std::size_t i = Playbooks::stock().size(); i < books.size(); ++i) out.push_back(books[i].id());
    return out;
}

using PlaybookStore = PlaybookStoreTest;

// Three of the eight entries are listed. The others fall out for an upper-case or foreign
// extension, a layer without a kind, a length too large for a double, and a folder with no
// playbook.json in it.
TEST_F(PlaybookStore, ListsStockThenTheLibraryByName) {
    // Without an "id" a playbook goes by its folder's name less the extension, so this one is
    // listed as "b".
    put("b.tvplay", playbookText("Intro 10"));
    put("c.tvplay", playbookText("Intro 2"));
    put("a.tvplay", playbookText("Intro 2", R"(,"id":"first")"));
    put("d.TVPLAY", playbookText("Upper extension"));
    put("e.folder", playbookText("Not a playbook"));
    put("f.tvplay", R"({"name":"Broken","layers":[{"x":1}]})");
    put("h.tvplay", R"({"name":"Too long","length":1e400,"layers":[{"text":"a"}]})");
    std::filesystem::create_directories(Library::playbooks() / "g.tvplay");

    const auto books = Playbooks::library();
    ASSERT_EQ(books.size(), Playbooks::stock().size() + 3);
    EXPECT_TRUE(std::equal(Playbooks::stock().begin(), Playbooks::stock().end(), books.begin()));
    // Equal names keep the order of the (sorted) folder listing; numbers compare by value.
    EXPECT_EQ(ids(books), (std::vector<std::string>{"first", "c", "b"}));
    // Compared as plain text, "Intro 10" would come before "Intro 2" and this would not be the
    // last book.
    EXPECT_EQ(books.back().folder, Library::playbooks() / "b.tvplay");
}

TEST_F(PlaybookStore, AMissingLibraryGivesTheStockAlone) {
    EXPECT_EQ(Playbooks::library(), Playbooks::stock());
}

TEST_F(PlaybookStore, ListingIsCachedUntilClearedOrOld) {
    put("a.tvplay", playbookText("A"));
    EXPECT_EQ(ids(Playbooks::library()), std::vector<std::string>{"a"});
    put("b.tvplay", playbookText("B"));
    EXPECT_EQ(ids(Playbooks::library()), std::vector<std::string>{"a"});
    Playbooks::cache().clear();
    EXPECT_EQ(ids(Playbooks::library()), (std::vector<std::string>{"a", "b"}));

    ListingCache cache;
    const Path folder = "/l/Playbooks";
    // Stored at 100 s, the listing is fresh at 102.9 and no longer at 103.0, so it lives for just
    // under 3 s, and only for the folder it was stored under.
    cache.store(folder, Date{100}, {Playbooks::stock()[0]}, cache.generation());
    EXPECT_TRUE(cache.fresh(folder, Date{102.9}));
    EXPECT_FALSE(cache.fresh(folder, Date{103.0}));
    EXPECT_FALSE(cache.fresh("/other/Playbooks", Date{101}));
}

// A listing read before a playbook is saved, and stored after, holds the playbook as it was: it
// must not be taken for the library's state in the seconds after the save.
TEST_F(PlaybookStore, AListingBegunBeforeASaveIsNotKept) {
    ListingCache cache;
    const Path folder = "/l/Playbooks";
    // The generation is taken before the listing starts. clear() moves it on, so a store() with
    // the earlier number does not count, while the same store() with the current number does.
    const std::uint64_t listedIn = cache.generation();
    cache.clear();
    cache.store(folder, Date{100}, {Playbooks::stock()[0]}, listedIn);
    EXPECT_FALSE(cache.fresh(folder, Date{100.5}));
    cache.store(folder, Date{100}, {Playbooks::stock()[0]}, cache.generation());
    EXPECT_TRUE(cache.fresh(folder, Date{100.5}));
}

TEST_F(PlaybookStore, APlaybookStillInTheCloudIsLeftOutAndAskedFor) {
    put("a.tvplay", playbookText("A"));
    auto cloud = std::make_shared<AwayFiles>(std::set<std::string>{"playbook.json"});
    CloudFiles::use(cloud);
    EXPECT_TRUE(ids(Playbooks::library()).empty());
    // A playbook left out of the listing is also requested, once and by its full path, so that a
    // later listing can have it.
    ASSERT_EQ(cloud->asked.size(), 1u);
    EXPECT_EQ(cloud->asked[0], Library::playbooks() / "a.tvplay" / "playbook.json");
}

TEST_F(PlaybookStore, FindsByIdStockFirst) {
    // A library playbook may claim a stock id. The stock is searched first, so the one found has
    // no folder.
    put("a.tvplay", playbookText("Mine", R"(,"id":"stock.hearts")"));
    put("b.tvplay", playbookText("Other", R"(,"id":"x")"));
    EXPECT_FALSE(Playbooks::find("stock.hearts")->folder);
    EXPECT_EQ(Playbooks::find("x")->playbook.name, "Other");
    EXPECT_FALSE(Playbooks::find("X"));
}

TEST_F(PlaybookStore, ResolvesAProjectsReference) {
    put("a.tvplay", playbookText("Lib", R"(,"id":"p","version":3)"));
    // A stock id resolves whatever version is asked for. A library playbook has to match the
    // version, 3 but not 2, unless the reference gives none.
    EXPECT_FALSE(Playbooks::book("stock.hearts", 9, std::nullopt)->folder);
    EXPECT_EQ(Playbooks::book("p", 3, std::nullopt)->playbook.name, "Lib");
    EXPECT_FALSE(Playbooks::book("p", 2, std::nullopt));
    EXPECT_EQ(Playbooks::book("p", std::nullopt, project())->playbook.name, "Lib");

    writeFile(project() / "playbooks" / "p@2.tvplay" / "playbook.json", playbookText("Copy", R"(,"id":"p","version":2)"));
    // The same id and version gave nothing without a project; now the copy inside the project
    // answers.
    const auto copy = Playbooks::book("p", 2, project());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->playbook.name, "Copy");
    EXPECT_EQ(copy->folder, project() / "playbooks" / "p@2.tvplay");
    EXPECT_EQ(Playbooks::book("p", std::nullopt, project())->playbook.name, "Lib");  // no version: library only
    EXPECT_TRUE(Playbooks::copyOf("p", 2, project()));
    EXPECT_FALSE(Playbooks::copyOf("p", 3, project()));  // never the library
    EXPECT_FALSE(Playbooks::copyOf("../a", 1, project()));
}

TEST_F(PlaybookStore, PlacingAStockPlaybookCopiesOnlyItsText) {
    const auto hearts = *Playbooks::find("stock.hearts");
    const Path target = Playbooks::copy(hearts, project());
    EXPECT_EQ(target, project() / "playbooks" / "stock.hearts@1.tvplay");
    const auto entries = Folders::entries(target);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path().filename(), "playbook.json");
    EXPECT_EQ(Playbooks::load(target).playbook, hearts.playbook);
    EXPECT_EQ(Folders::entries(target.parent_path()).size(), 1u);  // nothing left from staging

    // With no id the folder name starts at the "@", and an absent version counts as 1.
    const Book anonymous{Playbook{.name = "x"}, std::nullopt};
    EXPECT_EQ(Playbooks::copy(anonymous, project()), project() / "playbooks" / "@1.tvplay");
}

TEST_F(PlaybookStore, AnExistingCopyIsReturnedUntouched) {
    const Path old = project() / "playbooks" / "p@1.tvplay";
    // This text is not even JSON, yet copy() returns the folder: a copy is recognised by its name,
    // p@1, and not by what it holds.
    writeFile(old / "playbook.json", "old");
    const Book book{Playbook{.id = "p", .name = "new"}, std::nullopt};
    EXPECT_EQ(Playbooks::copy(book, project()), old);
    EXPECT_EQ(Files::readText(old / "playbook.json"), "old");
}

TEST_F(PlaybookStore, CopiesALibraryPlaybookWithItsAssets) {
    const Path folder = put("a.tvplay", R"({"id":"p","version":2,"name":"P","layers":[{"image":"assets/i/logo.png"}]})");
    writeFile(folder / "assets" / "i" / "logo.png", "png");
    // Only playbook.json and the assets, subfolders included, travel with a copy; other files
    // beside them stay in the library.
    writeFile(folder / "changes.jsonl", "{}\n");
    const Path target = Playbooks::copy(*Playbooks::find("p"), project());
    EXPECT_EQ(target.filename(), "p@2.tvplay");
    EXPECT_EQ(Files::readText(target / "assets" / "i" / "logo.png"), "png");
    EXPECT_FALSE(Files::exists(target / "changes.jsonl"));
}

TEST_F(PlaybookStore, AFailedCopyLeavesNoFolderBehind) {
    const Path folder = put("a.tvplay", playbookText("P", R"(,"id":"p")"));
    std::filesystem::create_directories(folder / "assets");
    // A pipe is neither a regular file nor a folder, so copying the assets fails even for a user
    // who may read everything, where a file without read permission would not.
    ASSERT_EQ(::mkfifo((folder / "assets" / "pipe").c_str(), 0600), 0);
    EXPECT_THROW(Playbooks::copy(*Playbooks::find("p"), project()), FileError);
    EXPECT_TRUE(Folders::entries(project() / "playbooks").empty());
    // With no copy in the project the reference falls back to the library, where the playbook
    // without a version matches 1.
    EXPECT_FALSE(Playbooks::book("p", 1, project())->folder->string().starts_with(project().string()));
}

TEST_F(PlaybookStore, ReadyNamesWhatIsStillInTheCloud) {
    CloudFiles::use(std::make_shared<AwayFiles>(std::set<std::string>{"a.png", "b.png", "assets"}));
    EXPECT_NO_THROW(Playbooks::ready({"/x/c.png"}));
    try {
        Playbooks::ready({"/x/assets"});
        FAIL();
    } catch (const Problem& problem) {
        EXPECT_EQ(problem.message(), "\u201Cassets\u201D is still in iCloud. It is downloading now; try again in a moment.");
    }
    try {
        // Files are matched by name in whichever folder they are. c.png is here already, which
        // leaves three; a single one would be named instead of counted.
        Playbooks::ready({"/x/a.png", "/x/c.png", "/x/b.png", "/y/assets"});
        FAIL();
    } catch (const Problem& problem) {
        EXPECT_EQ(problem.message(), "3 of its files are still in iCloud. It is downloading now; try again in a moment.");
    }
}

TEST_F(PlaybookStore, EncodesPrettyWithSortedKeysAndPlainSlashes) {
    const Playbook playbook{.name = "n", .about = "a/b", .layers = {PlaybookLayer{.image = "assets/x.png"}}};
    EXPECT_EQ(textOf(Playbooks::encoded(playbook)),
              "{\n  \"about\": \"a/b\",\n  \"layers\": [\n    {\n      \"image\": \"assets/x.png\"\n    }\n  ],\n  \"name\": \"n\"\n}");
    // JSON has no way to write infinity, so the encoder gives no bytes at all rather than text
    // that could not be read back.
    const Playbook infinite{.name = "n", .length = INFINITY};
    EXPECT_TRUE(Playbooks::encoded(infinite).empty());
}

}  // namespace
}  // namespace tarvi
