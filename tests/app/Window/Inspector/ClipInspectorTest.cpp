#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/Support/EditorHarness.h"
#include "app/Window/Inspector/ClipInspector.h"
#include "app/Window/Inspector/InspectorTesting.h"
#include "support/RunTarvi.h"

namespace tarvi {
namespace {

// A clip rated favourite, with `said` transcript lines inside it.
Project saying(int said) {
    Project project = smallProject();
    Clip& clip = project.clips.at(0);
    clip.rating = 1;
    Transcript transcript;
    for (int i = 0; i < said; ++i)
        transcript.lines.push_back(Line{.start = clip.start + i, .end = clip.start + i + 0.5, .text = "line " + std::to_string(i)});
    project.transcripts[clip.source] = CopyOnWrite(transcript);
    return project;
}

TEST(ClipInspector, OpensTheTranscriptWithAllEntriesCountedFromSeven) {
    const std::pair<int, const char*> cases[] = {{6, "Open the Transcript"}, {7, "All 7 in the Transcript"}};
    for (const auto& [said, button] : cases) {
        EditorHarness harness(saying(said));
        ClipInspector view(*harness.editor, harness.editor->project().clips.at(0).id);
        QStringList buttons;
        for (auto* each : view.findChildren<QPushButton*>()) buttons << each->text();
        EXPECT_TRUE(buttons.contains(QString::fromUtf8(button))) << said;
    }
}

TEST(ClipInspector, NoneClearsTheRatingAndTheTitleCommitsToItsOwnClip) {
    EditorHarness harness(saying(2));
    Editor& editor = *harness.editor;
    const Uuid clip = editor.project().clips.at(0).id;
    ClipInspector view(editor, clip);
    view.resize(320, 480);
    view.show();

    auto* rating = view.findChild<QComboBox*>();
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(rating->currentText(), "Favourite");
    emit rating->activated(1);
    EXPECT_EQ(lastStep(editor), "Clear Rating");
    EXPECT_EQ(editor.clip(clip)->rating, std::nullopt);

    auto* title = view.findChild<QLineEdit*>();
    ASSERT_NE(title, nullptr);
    title->setFocus();
    title->setText("  Opening  ");
    // Another change to the project leaves the typed text alone.
    editor.rate({clip}, -1);
    EXPECT_EQ(title->text(), "  Opening  ");
    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_EQ(editor.clip(clip)->name, "Opening");
    EXPECT_EQ(title->text(), "Opening");

    const QString folder = QFileInfo(QString::fromStdString(tarviBinary())).absolutePath() + "/pictures/inspector";
    QDir().mkpath(folder);
    // Sections rebuilt on a change come on screen through the event loop.
    QApplication::processEvents();
    view.grab().save(folder + "/clip.png");
}

}  // namespace
}  // namespace tarvi
