#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/Support/EditorHarness.h"
#include "app/Support/GiveKeys.h"
#include "app/Window/Inspector/PickedInspector.h"
#include "app/Window/Inspector/VideoInspector.h"
#include "app/Window/Inspector/InspectorTesting.h"
#include "core/AI/Kit.h"

namespace tarvi {
namespace {

// A window holding the picked inspector of the first video, open and active so that fields keep
// the focus and lose it as a user's would.
class VideoInspectorTest : public testing::Test {
protected:
    void SetUp() override {
        editor.setInspecting(Inspecting::timeline);
        editor.setOpenVideo(first);
        picked.resize(320, 560);
        picked.show();
        giveKeysTo(picked);
    }
    QLineEdit& title() const {
        auto* field = picked.shownView().findChild<QLineEdit*>();
        EXPECT_NE(field, nullptr);
        return *field;
    }
    const Video& video(const Uuid& id) const { return *std::ranges::find(editor.project().videos, id, &Video::id); }

    EditorHarness harness;
    Editor& editor = *harness.editor;
    const Uuid first = editor.project().videos.at(0).id;
    const Uuid second = editor.project().videos.at(1).id;
    PickedInspector picked{editor};
};

TEST_F(VideoInspectorTest, TheTitleCommitsTrimmedAndTypedTextGoesToItsOwnVideo) {
    QLineEdit& field = title();
    EXPECT_EQ(field.text(), "Video 1");
    field.setFocus();
    field.setText("  Opening  ");
    // Another change of the project leaves what is being typed alone.
    editor.setAspect(Video::Aspect::square);
    EXPECT_EQ(field.text(), "  Opening  ");
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(video(first).title, "Opening");
    EXPECT_EQ(lastStep(editor), "Rename Video");
    EXPECT_EQ(field.text(), "Opening");

    // A blank title is refused and the stored one comes back.
    field.setText("   ");
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(video(first).title, "Opening");
    EXPECT_EQ(field.text(), "Opening");

    // An undo puts the stored title back in the field.
    editor.undo();
    EXPECT_EQ(title().text(), "Video 1");

    // Text typed for the first video is committed to it before the second one shows.
    title().setFocus();
    title().setText("Teaser");
    editor.setOpenVideo(second);
    EXPECT_EQ(video(first).title, "Teaser");
    EXPECT_EQ(video(second).title, "Video 2");
    QApplication::processEvents();
    EXPECT_EQ(title().text(), "Video 2");
}

// A stored title too long to lay out (one letter under 100,000 marks) shows only its start, which
// never replaces it; a typed title does.
TEST_F(VideoInspectorTest, TheTitleFieldNeverSavesTheShownStartOfATitleInItsPlace) {
    std::string marked = "e";
    for (int i = 0; i < 100'000; ++i) marked += "\xCC\x81";
    editor.rename(first, marked);
    QApplication::processEvents();
    QLineEdit& field = title();
    EXPECT_EQ(field.text(), QString::fromStdString(marked.substr(0, 123)) + u'…');
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(video(first).title, marked);

    field.setText("Short");
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(video(first).title, "Short");
}

TEST_F(VideoInspectorTest, TheAspectPickerChangesTheOpenVideoAndFollowsUndo) {
    auto* aspect = picked.shownView().findChild<QComboBox*>();
    ASSERT_NE(aspect, nullptr);
    QStringList items;
    for (int index = 0; index < aspect->count(); ++index) items << aspect->itemText(index);
    EXPECT_EQ(items, (QStringList{"Vertical 9:16", "Horizontal 16:9", "Square 1:1", "Portrait 4:5"}));
    EXPECT_EQ(aspect->currentText(), "Vertical 9:16");
    emit aspect->activated(2);
    EXPECT_EQ(video(first).aspect, Video::Aspect::square);
    EXPECT_EQ(lastStep(editor), "Change Aspect");
    editor.undo();
    EXPECT_EQ(aspect->currentText(), "Vertical 9:16");
}

TEST(VideoInspector, LengthAndCutsRows) {
    const struct {
        std::vector<double> cuts;
        const char* length;
        const char* count;
    } cases[] = {
        {{20, 22.5}, "42.5 s", "2"},
        {{60, 1}, "1:01", "2"},
        {{59.96}, "60.0 s", "1"},
        {{}, "0.0 s", "0"},
    };
    for (const auto& each : cases) {
        Project project = smallProject();
        Video& video = project.videos.at(0);
        video.cuts.clear();
        for (double length : each.cuts) video.cuts.push_back(Cut{.source = project.sources.at(0).id, .start = 0, .end = length});
        EditorHarness harness(project);
        VideoInspector view(*harness.editor, video.id);
        const QStringList texts = shownTexts(view);
        EXPECT_TRUE(texts.contains(each.length)) << each.length << " in " << texts.join(", ").toStdString();
        EXPECT_TRUE(texts.contains(each.count)) << each.count;
    }
}

TEST(VideoInspector, AIRowsRunCopyAndShowTheLastRun) {
    Project project = smallProject();
    Video& video = project.videos.at(1);
    const tarvi::Run run{.at = Date::now(), .by = tarvi::Run::By::mcp};
    EditorHarness harness(project);
    Editor& editor = *harness.editor;
    VideoInspector view(editor, video.id);
    const Kit& look = Toolkit::kit(KitId::look);
    const Kit& sound = Toolkit::kit(KitId::sound);

    QPushButton* lookRun = buttonWithTip(view, QString::fromStdString(look.does) + " It says what it costs first.");
    ASSERT_NE(lookRun, nullptr);
    EXPECT_EQ(lookRun->text(), QString::fromStdString(look.name) + "…");
    const QString ran = QString::fromStdString(run.said(KitId::sound));
    EXPECT_FALSE(shownTexts(view).contains(ran)) << "no run yet, no run text";

    // A run recorded on the video (as the sound kit's answer would) shows in its row.
    const Project before = editor.project();
    editor.project().videos.at(1).ran(KitId::sound, run);
    editor.commit("Sound by AI", before);
    EXPECT_TRUE(shownTexts(view).contains(ran));

    QPushButton* copy = buttonWithTip(view, QStringLiteral("Copy Prompt for “%1”").arg(QString::fromStdString(sound.name)));
    ASSERT_NE(copy, nullptr);
    copy->click();
    ASSERT_EQ(harness.ui.clipboard.size(), 1U);
    EXPECT_EQ(harness.ui.clipboard.back(), QString::fromStdString(sound.prompt("V2")));

    // Without an open video the kit refuses in a toast; the button stays enabled.
    editor.setOpenVideo(std::nullopt);
    lookRun->click();
    EXPECT_TRUE(lookRun->isEnabled());
    EXPECT_EQ(editor.toast(), "Open a video first");

    saveInspectorPicture(view, "video");
}

}  // namespace
}  // namespace tarvi
