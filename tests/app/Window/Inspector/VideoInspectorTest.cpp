#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/Support/EditorHarness.h"
#include "app/Support/GiveKeys.h"
#include "app/Support/OpenRouterStandIn.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Inspector/PickedInspector.h"
#include "app/Window/Inspector/VideoInspector.h"
#include "app/Window/Inspector/InspectorTesting.h"
#include "app/Settings/Settings.h"
#include "core/AI/Kit.h"
#include "core/Format/RawValue.h"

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

// The run button of a kit's row.
QPushButton* runButton(const QWidget& view, KitId id) {
    return buttonWithTip(view, QString::fromStdString(Toolkit::kit(id).does) + " It says what it costs first.");
}

// The run text shown on the same line as a kit's run button; empty when none shows.
QString runShownBeside(const QWidget& view, KitId id) {
    const QPushButton* run = runButton(view, id);
    if (!run) return "no row";
    const QRect line(run->mapTo(&view, QPoint(0, 0)), run->size());
    for (const QLabel* label : view.findChildren<QLabel*>()) {
        const QPoint middle = label->mapTo(&view, label->rect().center());
        if (label->isVisibleTo(&view) && !label->text().isEmpty() && middle.x() > line.right() &&
            middle.y() >= line.top() && middle.y() <= line.bottom())
            return label->text();
    }
    return {};
}

TEST(VideoInspector, EachAIRowShowsTheLastRunOfItsOwnKit) {
    EditorHarness harness;
    Editor& editor = *harness.editor;
    const Uuid id = editor.project().videos.at(1).id;
    VideoInspector view(editor, id);
    view.resize(420, 600);
    view.show();
    const tarvi::Run byMCP{.at = Date::now(), .by = tarvi::Run::By::mcp};
    const tarvi::Run byApp{.at = Date::now(), .by = tarvi::Run::By::app};
    const auto record = [&](KitId kit, const tarvi::Run& run) {
        editor.edit("Ran", [&](Project& project) { project.videos.at(1).ran(kit, run); });
        QApplication::processEvents();
    };

    record(KitId::look, byMCP);
    EXPECT_EQ(runShownBeside(view, KitId::look), QString::fromStdString(byMCP.said(KitId::look)));
    EXPECT_EQ(runShownBeside(view, KitId::sound), QString());

    record(KitId::sound, byApp);
    EXPECT_EQ(runShownBeside(view, KitId::look), QString::fromStdString(byMCP.said(KitId::look)));
    EXPECT_EQ(runShownBeside(view, KitId::sound), QString::fromStdString(byApp.said(KitId::sound)));
}

// With a video open both kits can go as far as their cost confirmation, which is refused here:
// each row's button asks for its own kit.
TEST(VideoInspector, EachRunButtonRunsItsOwnKit) {
    // Nothing is sent: the confirmation is refused.
    OpenRouterStandIn ai({LoopbackServer::Reply{500, "{}"}});
    EditorHarness harness;
    Editor& editor = *harness.editor;
    OpenRouterStandIn::price(harness.defaults, Settings::model(Ask::Model::cheap, harness.defaults), Price{});
    const Path sounds = harness.folder.path() / "Sounds";
    Files::makeFolders(sounds);
    Files::writeAtomically(sounds / "ding.wav", "ding");
    harness.defaults.set("soundsFolder", sounds.string());
    harness.ui.agree = false;
    const Video& video = editor.project().videos.at(1);
    editor.setOpenVideo(video.id);
    VideoInspector view(editor, video.id);

    const struct {
        KitId kit;
        const char* question;
    } cases[] = {
        {KitId::look, "Give “Video 2” its look?"},
        {KitId::sound, "Give “Video 2” its sound?"},
    };
    for (const auto& each : cases) {
        harness.ui.confirmations.clear();
        QPushButton* run = runButton(view, each.kit);
        ASSERT_NE(run, nullptr) << rawValue(each.kit);
        run->click();
        ASSERT_TRUE(waitFor([&] { return !harness.ui.confirmations.empty(); })) << rawValue(each.kit);
        EXPECT_EQ(harness.ui.confirmations.at(0).title, each.question);
        EXPECT_EQ(editor.toast(), std::nullopt) << editor.toast().value_or(QString()).toStdString();
    }
    EXPECT_TRUE(editor.history().past().empty());
    EXPECT_TRUE(ai.server.requests().empty());
}

}  // namespace
}  // namespace tarvi
