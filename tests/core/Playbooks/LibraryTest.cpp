/*
 * Tests where the library keeps its folders, how saved caption styles are read and written, how
 * audio files are listed, and how files still in the cloud are fetched. Settings and files live in
 * a temporary folder made for each test. The library override and the cloud provider are shared by
 * the whole process, so a test that sets them relies on the fixture to put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/Playbooks/Library.h"
#include "platform/system/CloudFiles.h"
#include "platform/system/UserError.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

class LibraryTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so neither the override nor a fake cloud leaks into the
    // next test in the same process.
    void TearDown() override {
        Library::setOverride(std::nullopt);
        CloudFiles::use(nullptr);
    }
    // Must be declared before the settings: members are initialised in this order, and the path of
    // the defaults file is built from this folder.
    TemporaryFolder root;
    Defaults settings{root.path() / "defaults.json"};

    // Parent folders come first, because an ofstream does not create them and would fail without a
    // word.
    void touch(const Path& path) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
};

TEST_F(LibraryTest, FoldersComeFromTheSettings) {
    // A Path must not be built from the null that getenv gives when HOME is not set, hence the
    // fallback.
    const Path home = std::getenv("HOME") ? Path(std::getenv("HOME")) : Path("/");
    settings.set("libraryFolder", "");
    EXPECT_EQ(Library::folder(settings), home / "Videos" / "Tarvi");
    EXPECT_EQ(Library::playbooks(settings), home / "Videos" / "Tarvi" / "Playbooks");
    EXPECT_EQ(Library::stylesFile(settings), home / "Videos" / "Tarvi" / "Caption Styles.json");

    settings.set("libraryFolder", "/media/disk/Lib");
    EXPECT_EQ(Library::folder(settings), Path("/media/disk/Lib"));
    // Sounds and music follow the library folder until the settings name folders of their own.
    EXPECT_EQ(Library::sounds(settings), Path("/media/disk/Lib/Sounds"));
    EXPECT_EQ(Library::music(settings), Path("/media/disk/Lib/Music"));
    settings.set("soundsFolder", "~/fx");
    settings.set("musicFolder", "/m");
    EXPECT_EQ(Library::sounds(settings), Path("~/fx"));  // taken as written
    EXPECT_EQ(Library::music(settings), Path("/m"));

    // The override beats the settings for all three folders, including the separate ones for
    // sounds and music set just above.
    Library::setOverride(Path("/o"));
    EXPECT_EQ(Library::folder(settings), Path("/o"));
    EXPECT_EQ(Library::sounds(settings), Path("/o/Sounds"));
    EXPECT_EQ(Library::music(settings), Path("/o/Music"));
    EXPECT_FALSE(Files::exists(root.path() / "Lib"));  // reading makes nothing
}

TEST_F(LibraryTest, SavedCaptionStylesRoundTrip) {
    // Neither folder exists yet: reading gives an empty list, and saving has to create both.
    Library::setOverride(root.path() / "New" / "Library");
    EXPECT_TRUE(Library::styles(settings).empty());
    CaptionStyle mine{.id = "mine", .name = "Mine", .size = 70, .upper = true};
    CaptionStyle other{.id = "other", .fill = "FF0000"};
    Library::saveStyles({mine, other}, settings);
    EXPECT_EQ(Library::styles(settings), (std::vector<CaptionStyle>{mine, other}));
    const auto text = Files::readText(Library::stylesFile(settings));
    EXPECT_LT(text.find("\"id\""), text.find("\"name\""));  // sorted keys
    EXPECT_NE(text.find('\n'), std::string::npos);           // pretty

    Library::saveStyles({}, settings);
    // An empty list is written as a list, so the file stays readable JSON.
    EXPECT_EQ(Files::readText(Library::stylesFile(settings)), "[]");
    EXPECT_TRUE(Library::styles(settings).empty());
    // One bad style spoils the whole list: the good style with id a is not returned on its own.
    for (const char* bad : {"", "{}", R"([{"id":"a"},{"size":"big"}])"}) {
        std::ofstream(Library::stylesFile(settings)) << bad;
        EXPECT_TRUE(Library::styles(settings).empty()) << bad;
    }
}

// A caller that changes the list and saves it again needs this difference. If an unreadable file
// passed for an empty list, the next save would write over the styles in it. So readStyles throws
// where styles gives an empty list.
TEST_F(LibraryTest, ReadingStylesForAChangeTellsMissingFromUnreadable) {
    Library::setOverride(root.path() / "Library");
    EXPECT_TRUE(Library::readStyles(settings).empty()) << "no library folder";
    std::filesystem::create_directories(root.path() / "Library");
    EXPECT_TRUE(Library::readStyles(settings).empty()) << "no file";
    for (const char* blank : {"", " \n\t "}) {
        std::ofstream(Library::stylesFile(settings)) << blank;
        EXPECT_TRUE(Library::readStyles(settings).empty()) << "blank";
    }
    std::ofstream(Library::stylesFile(settings)) << R"([{"id":"a","size":60}])";
    EXPECT_EQ(Library::readStyles(settings), (std::vector<CaptionStyle>{{.id = "a", .size = 60}}));
    for (const char* bad : {"[{\"id\":", "{}", R"([{"id":"a"},{"size":"big"}])"}) {
        std::ofstream(Library::stylesFile(settings)) << bad;
        EXPECT_THROW(Library::readStyles(settings), UserError) << bad;
        EXPECT_TRUE(Library::styles(settings).empty()) << bad;
    }
    // The file has to go first, since a folder cannot be created where a file stands.
    std::filesystem::remove(Library::stylesFile(settings));
    std::filesystem::create_directories(Library::stylesFile(settings));
    EXPECT_THROW(Library::readStyles(settings), UserError) << "a folder in its place";
}

// Extensions match in any case, names sort without regard to case, and numbers sort by value, so
// Clap 2 precedes Clap 10. The search goes one level down, which leaves out Hits/Old/x.wav. At the
// top a folder with an audio extension is treated as a subfolder, as Old.mp3 shows.
TEST_F(LibraryTest, ListsSoundsTopFirstThenSubfoldersInNaturalOrder) {
    const Path folder = root.path() / "Sounds";
    for (const char* name : {"b.WAV", "a.mp3", "notes.txt", "Hits/Clap 10.wav", "Hits/Clap 2.wav", "Hits/Old/x.wav",
                             "ambient/rain.ogg", "Old.mp3/song.mp3", "Hits/inner.wav/y.txt"})
        touch(folder / name);
    std::vector<std::pair<std::string, std::string>> listed;
    for (const auto& file : Library::audioFiles(folder)) listed.emplace_back(file.folder, file.file.lexically_relative(folder).string());
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{{"", "a.mp3"},
                                                                        {"", "b.WAV"},
                                                                        {"ambient", "ambient/rain.ogg"},
                                                                        {"Hits", "Hits/Clap 2.wav"},
                                                                        {"Hits", "Hits/Clap 10.wav"},
                                                                        {"Hits", "Hits/inner.wav"},
                                                                        {"Old.mp3", "Old.mp3/song.mp3"}}));
    EXPECT_TRUE(Library::audioFiles(root.path() / "missing").empty());
}

// A cloud where one file is away until it has been asked about a number of times.
class ArrivingFile final : public CloudFiles {
public:
    // With 1, the first question is answered no and the second yes. One counter serves all paths,
    // and asking is what moves it on, not the download.
    explicit ArrivingFile(int checks) : checks_(checks) {}
    bool here(const Path&) const override { return --checks_ < 0; }
    void startDownload(const Path&) const override { ++downloads; }
    // Mutable because the interface's methods are const, yet the fake has to count its calls.
    mutable int downloads = 0;

private:
    mutable int checks_;
};

TEST_F(LibraryTest, CloudFilesAreAskedForAndWaitedOn) {
    // With no fake cloud in use, here means not waiting in the cloud; it does not say that the
    // file exists.
    EXPECT_TRUE(Library::here("/no/such/file"));
    EXPECT_TRUE(Library::fetch("/no/such/file", 0));
    EXPECT_TRUE(Library::away({"/a", "/b"}).empty());

    // A thousand checks are more than this part makes, so the file stays away throughout. The test
    // keeps its own pointer to read the download count afterwards.
    auto away = std::make_shared<ArrivingFile>(1000);
    CloudFiles::use(away);
    EXPECT_FALSE(Library::ask("/a"));
    EXPECT_EQ(away->downloads, 1);
    // Files that are away come back in the order given.
    EXPECT_EQ(Library::away({"/a", "/b"}), (std::vector<Path>{"/a", "/b"}));
    EXPECT_FALSE(Library::fetch("/a", 0.2));  // less than one poll: no wait

    auto arriving = std::make_shared<ArrivingFile>(1);
    CloudFiles::use(arriving);
    EXPECT_TRUE(Library::fetch("/a", 0.3));  // here at the first poll

    std::stop_source stop;
    stop.request_stop();
    CloudFiles::use(std::make_shared<ArrivingFile>(1));
    // The stop is requested before the call, and the file would arrive at the second check, long
    // before 90 s. So the false can only come from the stop.
    EXPECT_FALSE(Library::fetch("/a", 90, stop.get_token()));
}

}  // namespace
}  // namespace tarvi
