#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include "app/Editor/DraggedFootage.h"
#include "app/Support/WaitFor.h"
#include "tests/app/Window/Timeline/TrackFixture.h"

namespace tarvi {
namespace {

// Three cuts at 100 points per second: 0–3 s, 3–6 s and 6–10 s of the video. The sound library
// holds Drums/kick.wav, the music library song.mp3 at its top.
class TimelineDropTest : public TrackFixture {
protected:
    void SetUp() override {
        start = threeCutVideo();
        open(start);
        ASSERT_DOUBLE_EQ(track().scale(), 100);
        for (const Path& file : {kick(), song(), stray()}) {
            Files::makeFolders(file.parent_path());
            Files::writeAtomically(file, std::string_view("sound"));
        }
        connect();
    }

    static Path kick() { return Library::sounds() / "Drums" / "kick.wav"; }
    static Path song() { return Library::music() / "song.mp3"; }
    // A sound file outside both libraries.
    Path stray() const { return libraryRoot.path() / "Elsewhere" / "Drums" / "kick.wav"; }

    void connect() {
        QObject::connect(&track().drop(), &TimelineDrop::dispatched, &track(), [this] { ++dispatched; });
    }

    static std::unique_ptr<QMimeData> text(const QString& text) {
        auto data = std::make_unique<QMimeData>();
        data->setText(text);
        return data;
    }

    // A drag coming onto the track and moving to a point; whether the track would take it there.
    bool move(QPoint point, const QMimeData& data) {
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&track(), &enter);
        QDragMoveEvent event(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&track(), &event);
        return event.isAccepted();
    }
    void leave() {
        QDragLeaveEvent left;
        QCoreApplication::sendEvent(&track(), &left);
    }
    // Drags the data to a point and drops it there; whether the drop was taken. The text is
    // handed on later.
    bool dropAt(QPoint point, const QMimeData& data) {
        move(point, data);
        QDropEvent event(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&track(), &event);
        const bool taken = event.isAccepted();
        // A refused drag is still over the track.
        if (!taken) leave();
        return taken;
    }
    // Drops a text and waits until the editor has been handed it.
    void drop(QPoint point, const QString& dropped) {
        const int before = dispatched;
        ASSERT_TRUE(dropAt(point, *text(dropped)));
        ASSERT_TRUE(waitFor([&] { return dispatched > before; }));
    }

    const Look& look() { return *video().look; }
    // The drag text of clip C07.
    QString clipText() {
        const DraggedFootage::Payload payload = DraggedFootage::Clip{editor().project().clips[0].id};
        return QString::fromStdString(DraggedFootage(payload).text());
    }

    Project start;
    int dispatched = 0;
};

TEST_F(TimelineDropTest, TheMarkerShowsWhereADragWouldLand) {
    const auto data = text(QStringLiteral("clip:x"));
    // Over the first half of the second cut: before it; over its second half: after it.
    move(at(420, TimelineRow::picture), *data);
    EXPECT_EQ(track().drop().at(), 1u);
    EXPECT_FALSE(track().drop().moment());
    move(at(480, TimelineRow::picture), *data);
    EXPECT_EQ(track().drop().at(), 2u);
    // The ruler is no row: an insertion point too; past the last cut, the video's end.
    move(QPoint(1015, 5), *data);
    EXPECT_EQ(track().drop().at(), 3u);
    // A look row shows the moment.
    move(at(250, TimelineRow::captions), *data);
    EXPECT_FALSE(track().drop().at());
    EXPECT_EQ(track().drop().moment(), 2.5);

    leave();
    EXPECT_FALSE(track().drop().at());
    EXPECT_FALSE(track().drop().moment());
}

TEST_F(TimelineDropTest, OnlyPlainTextIsTakenAndItIsHandedOnAfterTheDrop) {
    QMimeData files;
    files.setData(QStringLiteral("text/uri-list"), "file:///tmp/a.mov");
    EXPECT_FALSE(move(at(150, TimelineRow::picture), files));
    EXPECT_FALSE(track().drop().at());
    EXPECT_FALSE(dropAt(at(150, TimelineRow::picture), files));

    const QString clip = clipText();
    ASSERT_TRUE(dropAt(at(100, TimelineRow::picture), *text(clip)));
    // The markers go at once; the clip comes on the next turn of the event loop.
    EXPECT_FALSE(track().drop().at());
    EXPECT_EQ(video().cuts.size(), 3u);
    ASSERT_TRUE(waitFor([&] { return dispatched == 1; }));
    ASSERT_EQ(video().cuts.size(), 4u);
    EXPECT_DOUBLE_EQ(video().cuts[0].start, 60);
    EXPECT_EQ(steps(), std::vector<std::string>{"Add Clip"});
}

TEST_F(TimelineDropTest, EachTextGoesToItsEditorCall) {
    const QString clip = clipText();
    const QString sounds = QString::fromStdString(Library::sounds().string());
    const QString music = QString::fromStdString(Library::music().string());
    struct Case {
        QString text;
        TimelineRow row;
        // The step made, none when nothing should change.
        std::optional<std::string> step;
    } const cases[] = {
        {"sound:Drums|" + sounds + "/Drums/kick.wav", TimelineRow::captions, "Add Sound"},
        // A file at the top of the library has no folder name.
        {"music:|" + music + "/song.mp3", TimelineRow::picture, "Add Song"},
        // Only what the kind's own library lists, in the folder it lists it in.
        {"sound:Drums|" + QString::fromStdString(stray().string()), TimelineRow::captions, std::nullopt},
        {"sound:Hits|" + sounds + "/Drums/kick.wav", TimelineRow::captions, std::nullopt},
        {"music:Drums|" + sounds + "/Drums/kick.wav", TimelineRow::captions, std::nullopt},
        {"sound:Drums", TimelineRow::captions, std::nullopt},
        {"playbook:stock.generator.solid", TimelineRow::picture, "Add Solid Colour"},
        {"playbook:stock.generator.solid", TimelineRow::captions, "Add Solid Colour"},
        {"playbook:no.such.playbook", TimelineRow::picture, std::nullopt},
        {"layout:face", TimelineRow::captions, "Cut to Face"},
        {"layout:wide", TimelineRow::captions, std::nullopt},
        {clip, TimelineRow::picture, "Add Clip"},
        {"clip:" + QString::fromStdString(Uuid::random().text()), TimelineRow::picture, std::nullopt},
        {"hello", TimelineRow::picture, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        view.reset();
        open(start);
        connect();
        drop(at(300, c.row), c.text);
        const std::vector<std::string> made = steps();
        EXPECT_EQ(made, c.step ? std::vector<std::string>{*c.step} : std::vector<std::string>{});
    }
}

TEST_F(TimelineDropTest, WhatADropMakesLandsAtItsPlace) {
    const QString sounds = QString::fromStdString(Library::sounds().string());
    drop(at(300, TimelineRow::captions), "sound:Drums|" + sounds + "/Drums/kick.wav");
    ASSERT_EQ(look().sounds.size(), 1u);
    EXPECT_EQ(look().sounds[0].from, "Drums");
    // 3 s into the video is the second cut's start, 10 s into its source.
    EXPECT_EQ(look().sounds[0].source, source(0));
    EXPECT_DOUBLE_EQ(look().sounds[0].at, 10);

    // A layout moves the playhead to the drop first, so the shot starts there.
    drop(at(450, TimelineRow::captions), QStringLiteral("layout:face"));
    EXPECT_DOUBLE_EQ(editor().playback().time(), 4.5);
    ASSERT_FALSE(look().shots.empty());
    EXPECT_EQ(look().shots.back().layout, Shot::Layout::face);
    EXPECT_DOUBLE_EQ(look().shots.back().at, 11.5);

    // A generator over the captions is an overlay at the drop; over the picture row a cut at the
    // marker's index.
    drop(at(150, TimelineRow::captions), QStringLiteral("playbook:stock.generator.solid"));
    ASSERT_EQ(look().overlays.size(), 1u);
    EXPECT_DOUBLE_EQ(look().overlays[0].at, 1.5);
    drop(at(480, TimelineRow::picture), QStringLiteral("playbook:stock.generator.solid"));
    ASSERT_EQ(video().cuts.size(), 4u);
    EXPECT_TRUE(video().cuts[2].generator);
}

TEST_F(TimelineDropTest, FootageOnALookRowIsRefusedWithAToastAndABeep) {
    const QString clip = clipText();
    drop(at(300, TimelineRow::captions), clip);
    EXPECT_EQ(video().cuts.size(), 3u);
    EXPECT_TRUE(steps().empty());
    EXPECT_EQ(editor().toast(), QString::fromUtf8("Footage goes on the Video row; a picture or a video over it comes "
                                                  "from + ▸ Add Picture or Video Over…"));
    EXPECT_EQ(h->ui.beeps, 1);
}

}  // namespace
}  // namespace tarvi
