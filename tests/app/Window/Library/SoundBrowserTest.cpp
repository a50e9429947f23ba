/*
 * Tests the sound library page at three depths: the plain functions that list folders, filter
 * files, format lengths and lay out waveform bars; the text a dragged sound travels as; and the
 * page itself, driven by clicks on its rows. For the page tests the fixture has ffmpeg write tones
 * into the library folders, then builds a page whose listener plays through a fake backend, so a
 * test can read which playback was started and from where. Listing and measuring go on after the
 * page is shown, so a test has to wait for them before it reads rows or lengths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QListWidget>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include "app/Editor/LookEditorTest.h"
#include "app/Support/FakeListenerBackend.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Library/DraggedSound.h"
#include "app/Window/Library/LibrarySound.h"
#include "app/Window/Library/Listener.h"
#include "app/Window/Library/SoundBrowser.h"
#include "app/Window/Library/SoundMeasures.h"
#include "app/Window/Library/SoundRows.h"
#include "support/AwayFiles.h"
#include "support/TestMedia.h"
#include "support/RunTarvi.h"

namespace tarvi {
namespace {

// Makes listing entries out of paths alone; nothing has to exist on disk. An empty folder name
// puts the file directly in /library/Sounds, as appending an empty path adds no level.
std::vector<Library::AudioFile> entries(std::initializer_list<std::pair<const char*, const char*>> files) {
    std::vector<Library::AudioFile> made;
    for (const auto& [folder, name] : files)
        made.push_back({folder, Path("/library/Sounds") / folder / name});
    return made;
}

std::vector<std::string> names(const std::vector<Library::AudioFile>& files) {
    std::vector<std::string> listed;
    for (const auto& file : files) listed.push_back(file.file.filename().string());
    return listed;
}

TEST(SoundBrowserListTest, FoldersInTheFileBrowsersOrder) {
    // The order ignores case and compares numbers by value: "hits 9" comes before "Hits 10", where
    // a plain character comparison would put "Hits 10" first. Ambience occurs twice but is listed
    // once, and the file without a folder adds no entry.
    const auto listed = entries({{"Hits 10", "a.wav"}, {"hits 9", "b.wav"}, {"Ambience", "c.wav"}, {"", "d.wav"},
                                 {"Ambience", "e.wav"}});
    EXPECT_EQ(SoundBrowser::folders(listed), (QStringList{"Ambience", "hits 9", "Hits 10"}));
}

TEST(SoundBrowserListTest, TheFolderAndEverySearchWordMustMatch) {
    const auto listed = entries({{"Drums", "Kick 01.wav"}, {"Drums", "Snare.wav"}, {"drums", "Kick 02.wav"},
                                 {"Hits", "Kick Hard.mp3"}, {"", "Drumroll.wav"}});
    struct Case {
        const char* folder;
        const char* search;
        std::vector<std::string> found;
    };
    // The folder must match exactly, so "Drums" leaves out the file in "drums", while an empty
    // folder means every folder and not just the top one. Search words ignore case and may be
    // found in the folder or in the file name: "drums" finds Snare.wav through its folder, and the
    // shorter "drum" finds Drumroll.wav as well. Extra spaces make no words, so a search of spaces
    // alone filters nothing.
    const Case cases[] = {
        {"Drums", "kick wav", {"Kick 01.wav"}},
        {"", "drums", {"Kick 01.wav", "Snare.wav", "Kick 02.wav"}},
        {"", "drum", {"Kick 01.wav", "Snare.wav", "Kick 02.wav", "Drumroll.wav"}},
        {"Drums", "   ", {"Kick 01.wav", "Snare.wav"}},
        {"", "KICK  mp3 ", {"Kick Hard.mp3"}},
        {"", "", {"Kick 01.wav", "Snare.wav", "Kick 02.wav", "Kick Hard.mp3", "Drumroll.wav"}},
        {"Gone", "", {}},
        {"", "cymbal", {}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(names(SoundBrowser::filtered(listed, each.folder, each.search)), each.found)
            << each.folder << " / " << each.search;
}

TEST(LibrarySoundTextTest, DetailsAndLengths) {
    struct Case {
        const char* folder;
        double length;
        const char* details;
    };
    // Below a minute a length has one decimal, and the unrounded value picks the form: 59.96 gives
    // "60.0 s", not "1:00". From there it is minutes and seconds, with hours when needed: 3725 =
    // 3600 + 2 × 60 + 5 gives "1:02:05". Zero, negative, NaN and infinite lengths are left out
    // together with the dot before them.
    const Case cases[] = {
        {"Drums", 12.34, "Drums · 12.3 s"}, {"", 12.34, "12.3 s"},     {"", 59.96, "60.0 s"},
        {"", 75, "1:15"},                   {"", 3725, "1:02:05"},     {"Drums", 0, "Drums"},
        {"", 0, ""},                        {"", -3, ""},              {"Drums", NAN, "Drums"},
        {"", INFINITY, ""},
    };
    for (const Case& each : cases) EXPECT_EQ(LibrarySound::details(each.folder, each.length), each.details) << each.length;
}

TEST(LibrarySoundTextTest, OneBarEveryTwoPointsAtLeastOneHigh) {
    Loudness loud;
    // 1000 levels at a rate of 100 cover just the length of 10 that is passed to bars below.
    loud.rate = 100;
    loud.levels = std::vector<std::uint8_t>(1000, 255);
    Loudness silent = loud;
    std::fill(silent.levels.begin(), silent.levels.end(), 0);
    // Bars start at 0, 2, 4 and so on. In a width of 101 the last starts at 100, which makes 51;
    // in a width of 100 it starts at 98, which makes 50.
    EXPECT_EQ(LibrarySound::bars(QRectF(0, 0, 101, 18), 10, &loud).size(), 51u);
    EXPECT_EQ(LibrarySound::bars(QRectF(0, 0, 100, 18), 10, &loud).size(), 50u);
    EXPECT_DOUBLE_EQ(LibrarySound::bars(QRectF(0, 0, 100, 18), 10, &loud)[0].height(), 18);
    // Silence still draws a bar one point high, while the full level of 255 fills all 18 points.
    EXPECT_DOUBLE_EQ(LibrarySound::bars(QRectF(0, 0, 100, 18), 10, &silent)[0].height(), 1);
    EXPECT_TRUE(LibrarySound::bars(QRectF(0, 0, 100, 18), 0, &loud).empty());
    EXPECT_TRUE(LibrarySound::bars(QRectF(0, 0, 100, 18), NAN, &loud).empty()) << "a length that is no number counts as none";
    EXPECT_TRUE(LibrarySound::bars(QRectF(0, 0, 100, 18), 10, nullptr).empty());
}

TEST(DraggedSoundTest, TextsAndReading) {
    const DraggedSound kick{false, "Drums", "/library/Sounds/Drums/Kick 01.wav"};
    EXPECT_EQ(kick.text(), "sound:Drums|/library/Sounds/Drums/Kick 01.wav");
    const DraggedSound song{true, "", "/library/Music/Song.mp3"};
    EXPECT_EQ(song.text(), "music:|/library/Music/Song.mp3");
    // The folder holds the same bar that separates it from the path. Splitting "a|b|/x/a|b/c.wav"
    // at the first bar would give the folder "a", and at the last bar the path "b/c.wav"; neither
    // would read back as the sound that was written.
    const DraggedSound barred{false, "a|b", "/x/a|b/c.wav"};
    for (const DraggedSound& each : {kick, song, barred}) EXPECT_EQ(DraggedSound::read(each.text()), each);
    // Text with another prefix and a path that is not absolute are both refused with nullopt, so
    // other dragged text is not taken for a sound.
    EXPECT_EQ(DraggedSound::read("clip:ABC"), std::nullopt);
    EXPECT_EQ(DraggedSound::read("sound:Drums|relative.wav"), std::nullopt);
}

class SoundBrowserTest : public LookEditorTest {
protected:
    static void tone(const Path& file, double seconds) {
        std::filesystem::create_directories(file.parent_path());
        // Whole milliseconds keep a decimal separator out of the command: 0.5 becomes "500ms".
        // Rounding instead of truncating guards against a product that falls just short of a whole
        // number.
        const auto milliseconds = static_cast<long>(std::lround(seconds * 1000));
        // The quotes around the path keep a name with a space, such as "Kick 01.wav", one
        // argument.
        TestMedia::ffmpeg("-f lavfi -i sine=frequency=300:duration=" + std::to_string(milliseconds) + "ms -af volume=3 -ar 8000 -ac 1 \"" +
                          file.string() + "\"");
    }

    std::unique_ptr<SoundBrowser> page(bool music) {
        auto fake = std::make_unique<FakeListenerBackend>();
        // The pointer is taken before the backend is moved into the listener, which the page then
        // owns. It is good only while that page lives, and a second call to page() makes it point
        // to the newer page's backend.
        backend = fake.get();
        auto made = std::make_unique<SoundBrowser>(editor, music, std::make_unique<Listener>(std::move(fake), h.clock, h.volume));
        made->resize(640, 400);
        made->show();
        // Rows are complete only once listing is over. A timeout is recorded and the page still
        // returned, because ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(waitFor([&made] { return !made->listing(); }));
        return made;
    }
    // Looks for the file name alone, so the first match wins when two folders hold the same name.
    // Without a match it records a failure and returns an invalid index.
    static QModelIndex rowOf(SoundBrowser& page, const std::string& name) {
        for (int i = 0; i < page.rows().rowCount(); ++i)
            if (page.rows().rows()[static_cast<std::size_t>(i)].file.filename() == name) return page.rows().index(i);
        ADD_FAILURE() << name;
        return {};
    }

    FakeListenerBackend* backend = nullptr;
};

TEST_F(SoundBrowserTest, EmptyStatesLeadToTheFolder) {
    auto songs = page(true);
    EXPECT_EQ(songs->emptyText(), "No Music folder yet");
    // The button is found by its text. Clicking it has to create the missing Music folder before
    // revealing it, which the next two checks show.
    for (QPushButton* button : songs->findChildren<QPushButton*>())
        if (button->text() == "Show in Files") button->click();
    EXPECT_TRUE(std::filesystem::is_directory(Library::music()));
    EXPECT_EQ(h.ui.revealed, std::vector<Path>{Library::music()});

    // With a sound in the library the page has no empty text, until a search that matches nothing
    // brings up a different one from that of the missing folder.
    tone(Library::sounds() / "Drums" / "Kick 01.wav", 0.5);
    auto sounds = page(false);
    EXPECT_EQ(sounds->emptyText(), "");
    sounds->findChild<QLineEdit*>()->setText("cymbal");
    EXPECT_EQ(sounds->emptyText(), "Nothing here");
    EXPECT_EQ(sounds->rows().rowCount(), 0);
}

TEST_F(SoundBrowserTest, RowsListenFromTheClickedPointAndAddAtThePlayhead) {
    tone(Library::sounds() / "Drums" / "Long.wav", 10);
    tone(Library::sounds() / "Top.wav", 0.5);
    // Notes holds only a text file and Top.wav lies in no folder, so the list has just "All
    // Sounds" and "Drums".
    std::filesystem::create_directories(Library::sounds() / "Notes");
    Files::writeAtomically(Library::sounds() / "Notes" / "read me.txt", std::string_view("words"));
    auto sounds = page(false);
    auto* folders = sounds->findChild<QListWidget*>();
    ASSERT_EQ(folders->count(), 2) << "a folder without sound is not listed";
    EXPECT_EQ(folders->item(0)->text(), "All Sounds");
    EXPECT_EQ(folders->item(1)->text(), "Drums");

    const QModelIndex row = rowOf(*sounds, "Long.wav");
    // Measuring may still be running when the listing is done, and the next line dereferences its
    // result.
    ASSERT_TRUE(waitFor([&] { return sounds->measures().find(sounds->rows().at(row).file) != nullptr; }));
    EXPECT_NEAR(sounds->measures().find(sounds->rows().at(row).file)->length, 10, 0.05);

    const QRectF wave = LibrarySound::parts(sounds->list().visualRect(row)).wave;
    const QPoint quarter(static_cast<int>(std::round(wave.left() + wave.width() / 4)), static_cast<int>(wave.center().y()));
    QTest::mouseClick(sounds->list().viewport(), Qt::LeftButton, {}, quarter);
    ASSERT_EQ(backend->started.size(), 1u);
    // A quarter of the 10 second wave is 2.5 seconds. The click lands on a whole pixel, so the
    // start may be off by the time one point covers: 10 / width, or 0.05 seconds for a wave 200
    // points wide.
    EXPECT_NEAR(backend->started[0]->from, 2.5, 10.0 / wave.width());
    EXPECT_EQ(sounds->listener().file(), sounds->rows().at(row).file);

    const QPoint play = LibrarySound::parts(sounds->list().visualRect(row)).play.center().toPoint();
    QTest::mouseClick(sounds->list().viewport(), Qt::LeftButton, {}, play);
    EXPECT_EQ(sounds->listener().file(), std::nullopt) << "the button of the playing row stops it";

    editor.playback().seek(7);
    const QPoint name = LibrarySound::parts(sounds->list().visualRect(row)).line.center().toPoint();
    // The double-click goes to the text line, away from the wave and the button that started and
    // stopped playback above.
    QTest::mouseDClick(sounds->list().viewport(), Qt::LeftButton, {}, name);
    // Kept in the package on a worker, then added.
    ASSERT_TRUE(waitFor([&] { return look().sounds.size() == 1u; }));
    EXPECT_EQ(look().sounds[0].from, "Drums");

    // mimeData hands its result over to the caller, so the unique_ptr has to free it.
    std::unique_ptr<QMimeData> dragged(sounds->rows().mimeData({row}));
    EXPECT_EQ(dragged->text(), "sound:Drums|" + QString::fromStdString((Library::sounds() / "Drums" / "Long.wav").string()));

    // Playback is started again and checked first; otherwise the check after hide() would pass
    // with nothing playing.
    sounds->delegate().listen(row, 0);
    ASSERT_NE(sounds->listener().file(), std::nullopt);
    sounds->hide();
    EXPECT_EQ(sounds->listener().file(), std::nullopt) << "leaving the page stops the preview";
}

TEST_F(SoundBrowserTest, AFileInTheCloudIsAskedForInsteadOfPlayed) {
    tone(Library::sounds() / "Far.wav", 0.5);
    // The tone really is on disk; AwayFiles makes its name count as away. It is put in place
    // before the page is built, so that measuring meets it too.
    auto away = std::make_shared<AwayFiles>(std::set<std::string>{"Far.wav"});
    CloudFiles::use(away);
    auto sounds = page(false);
    const QModelIndex row = rowOf(*sounds, "Far.wav");
    sounds->delegate().listen(row, 0);
    EXPECT_EQ(editor.toast(), "“Far.wav” is still in iCloud. It is downloading now.");
    EXPECT_EQ(h.ui.beeps, 1);
    // Listening to an away file starts no playback but asks for the file once, with a toast and a
    // beep.
    EXPECT_TRUE(backend->started.empty());
    EXPECT_EQ(away->asked.size(), 1u);
    EXPECT_EQ(sounds->measures().find(sounds->rows().at(row).file), nullptr) << "not measured while away";
}

TEST_F(SoundBrowserTest, ThePageLooksRight) {
    tone(Library::sounds() / "Drums" / "Kick 01.wav", 1.5);
    tone(Library::sounds() / "Drums" / "Snare.wav", 0.7);
    tone(Library::sounds() / "Ambience" / "Rain.wav", 3);
    // 75 seconds is past the minute, so the picture shows a length written as "1:15" beside short
    // ones such as "1.5 s".
    tone(Library::sounds() / "Whoosh.wav", 75);
    auto sounds = page(false);
    // Grabbing earlier could catch rows whose waveform and length are not there yet.
    ASSERT_TRUE(waitFor([&sounds] {
        for (const auto& row : sounds->rows().rows())
            if (!sounds->measures().find(row.file)) return false;
        return true;
    }));
    sounds->listener().play(sounds->rows().rows().front().file, 0.5);
    // The picture goes into a folder beside the tarvi binary for a person to look at; the test
    // checks only that it could be saved.
    const QString folder = QFileInfo(QString::fromStdString(tarviBinary())).absolutePath() + "/pictures/library";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(sounds->grab().save(folder + "/sounds.png"));
    EXPECT_LE(sounds->measures().running(), 2u);
}

}  // namespace
}  // namespace tarvi
