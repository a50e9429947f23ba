/*
 * Builds the inspector of a single clip over a small project and checks what it shows and what its
 * controls do to the editor. The saying helpers supply a clip with a chosen amount of speech.
 * Tests find controls by type or text among the view's children, act on them as a user would, and
 * read the result from the project, the last step, the toast or the confirmations the harness
 * recorded. Changes can rebuild sections, so events are processed before visible rows are measured
 * or a picture is taken.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/Support/EditorHarness.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Controls/ClampedText.h"
#include "app/Window/Inspector/ClipInspector.h"
#include "app/Window/Inspector/InspectorTesting.h"
#include "app/Window/Inspector/KitRuns.h"
#include "core/AI/KitId.h"
#include "core/AI/Run.h"
#include "support/RunTarvi.h"
#include "support/ScopedEnvironment.h"
#include "tests/app/Window/Controls/MenuArrow.h"

namespace tarvi {
namespace {

// A clip rated favourite, with these transcript lines inside it, one a second.
Project saying(const std::vector<std::string>& texts) {
    // The transcript belongs to the clip's source, so its times count from the start of the source
    // and not of the clip. The third text, for instance, runs from clip.start + 2 to clip.start +
    // 2.5. Nothing checks the clip's length: more texts than it has seconds would run past its
    // end.
    Project project = smallProject();
    Clip& clip = project.clips.at(0);
    clip.rating = 1;
    Transcript transcript;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const double start = clip.start + static_cast<double>(i);
        transcript.lines.push_back(Line{.start = start, .end = start + 0.5, .text = texts[i]});
    }
    project.transcripts[clip.source] = CopyOnWrite(transcript);
    return project;
}

// The same with `said` lines "line 0", "line 1", …
Project saying(int said) {
    // For tests where only the number of lines matters.
    std::vector<std::string> texts;
    for (int i = 0; i < said; ++i) texts.push_back("line " + std::to_string(i));
    return saying(texts);
}

TEST(ClipInspector, OpensTheTranscriptWithAllEntriesCountedFromSeven) {
    // The two sides of the threshold: six lines leave the button uncounted, seven put the count
    // into it.
    const std::pair<int, const char*> cases[] = {{6, "Open the Transcript"}, {7, "All 7 in the Transcript"}};
    for (const auto& [said, button] : cases) {
        EditorHarness harness(saying(said));
        ClipInspector view(*harness.editor, harness.editor->project().clips.at(0).id);
        QStringList buttons;
        for (auto* each : view.findChildren<QPushButton*>()) buttons << each->text();
        EXPECT_TRUE(buttons.contains(QString::fromUtf8(button))) << said;
    }
}

TEST(ClipInspector, EachSaidRowShowsTwoLinesAtMostAndIsAsHighAsThem) {
    const std::string wraps = "So the plan for today is to pull every nail out of these pallets before we cut a single "
                              "board, because the saw blade will not survive otherwise, and we only have the one.";
    // The short row stands between two long ones, so a height shared by all rows would show up as
    // a mistake in the middle.
    EditorHarness harness(saying({wraps, "Short.", wraps}));
    ClipInspector view(*harness.editor, harness.editor->project().clips.at(0).id);
    view.resize(320, 900);
    view.show();
    QApplication::processEvents();

    // Sections made afresh on a change leave their old rows behind until deleted: the shown ones count.
    QList<ClampedText*> rows = view.findChildren<ClampedText*>();
    rows.removeIf([](const ClampedText* row) { return !row->isVisible(); });
    ASSERT_EQ(rows.size(), 3);
    const int line = rows[0]->fontMetrics().lineSpacing();
    // For each row, how many lines it shows and whether the last one ends in an ellipsis.
    const std::pair<int, bool> shown[] = {{2, true}, {1, false}, {2, true}};
    for (int i = 0; i < 3; ++i) {
        const ClampedText& row = *rows[i];
        EXPECT_EQ(row.shownLines().size(), shown[i].first) << i;
        EXPECT_EQ(row.shownLines().back().endsWith(u'…'), shown[i].second) << i;
        EXPECT_EQ(row.height(), line * shown[i].first) << i;
        for (const QString& each : row.shownLines()) EXPECT_LE(row.fontMetrics().horizontalAdvance(each), row.width());
        if (i + 1 < 3) {
            // Both points are mapped into the view because positions within different parents do
            // not compare. A row's bottom may touch the next row's top but not pass it.
            EXPECT_LE(row.mapTo(&view, QPoint(0, row.height())).y(), rows[i + 1]->mapTo(&view, QPoint()).y()) << i;
        }
    }
    EXPECT_EQ(rows[1]->shownLines(), QStringList{"Short."});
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
    // QComboBox emits activated only for a user's pick, not for setCurrentIndex, so the test emits
    // it itself. Entry 1 removes the rating altogether rather than storing a zero.
    emit rating->activated(1);
    EXPECT_EQ(lastStep(editor), "Clear Rating");
    EXPECT_EQ(editor.clip(clip)->rating, std::nullopt);

    auto* title = view.findChild<QLineEdit*>();
    ASSERT_NE(title, nullptr);
    // Focus comes first: it marks the title as being edited, and the change of rating below must
    // then not overwrite it.
    title->setFocus();
    title->setText("  Opening  ");
    // Another change to the project leaves the typed text alone.
    editor.rate({clip}, -1);
    EXPECT_EQ(title->text(), "  Opening  ");
    QTest::keyClick(title, Qt::Key_Return);
    // Return trims the outer spaces, and the field takes over the trimmed name as well.
    EXPECT_EQ(editor.clip(clip)->name, "Opening");
    EXPECT_EQ(title->text(), "Opening");

    // The picture is for looking at; nothing is asserted on it. It lands beside the built program.
    const QString folder = QFileInfo(QString::fromStdString(tarviBinary())).absolutePath() + "/pictures/inspector";
    QDir().mkpath(folder);
    // Sections rebuilt on a change come on screen through the event loop.
    QApplication::processEvents();
    view.grab().save(folder + "/clip.png");
}

// The way back from the test above: a stored value, or its absence, selects the matching entry
// when the view is made.
TEST(ClipInspector, TheRatingPickerShowsEachStoredRating) {
    const std::pair<std::optional<std::int64_t>, const char*> cases[] = {
        {1, "Favourite"}, {std::nullopt, "None"}, {-1, "Rejected"}};
    for (const auto& [rating, shown] : cases) {
        Project project = saying(1);
        project.clips.at(0).rating = rating;
        EditorHarness harness(project);
        ClipInspector view(*harness.editor, harness.editor->project().clips.at(0).id);
        auto* picker = view.findChild<QComboBox*>();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->currentText(), shown);
    }
}

TEST(ClipInspector, KitRunsListEveryKitWithARunPastTheOnesWithout) {
    Project project = saying(1);
    Clip& clip = project.clips.at(0);
    // No run of the kits between, nor of the first one.
    clip.ran(KitId::describeClips, tarvi::Run{.at = Date::now()});
    clip.ran(KitId::makePlaybook, tarvi::Run{.at = Date::now()});
    EditorHarness harness(project);
    // Read back from the editor, so that the rows and the expected texts come from the same stored
    // runs.
    const Clip& held = harness.editor->project().clips.at(0);
    KitRuns runs(held);
    QStringList lines;
    for (const auto* line : runs.findChildren<QLabel*>()) lines << line->text();
    // The exact list shows that kits without a run leave no empty row and do not end the listing
    // early. The wording comes from said() itself, so only the choice and order of rows are pinned
    // here.
    EXPECT_EQ(lines, (QStringList{QString::fromStdString(held.lastRun(KitId::describeClips)->said(KitId::describeClips)),
                                  QString::fromStdString(held.lastRun(KitId::makePlaybook)->said(KitId::makePlaybook))}));
}

TEST(ClipInspector, TheTranscribeMenuRunsTheFreeEngineOnThisComputerAndScribeOnlyWhenChosen) {
    // Scribe, paid from the owner's key, states its price first; the free engine asks nothing.
    const std::pair<const char*, bool> cases[] = {{"On This Computer", false}, {"With Scribe…", true}};
    for (const auto& [item, paid] : cases) {
        EditorHarness harness(saying(2));
        // The confirmation is refused, so choosing the paid engine stops at the question.
        harness.ui.agree = false;
        ClipInspector view(*harness.editor, harness.editor->project().clips.at(0).id);
        QAction* chosen = nullptr;
        // The entry is looked up by its text inside the button's menu; it can be triggered without
        // opening the menu.
        for (auto* button : view.findChildren<QToolButton*>())
            if (button->text() == "Transcribe" && button->menu())
                for (QAction* action : button->menu()->actions())
                    if (action->text() == QString::fromUtf8(item)) chosen = action;
        ASSERT_NE(chosen, nullptr) << item;
        chosen->trigger();
        // Work started by the entry is run to its end before the confirmations are read.
        harness.finishAll();
        // Only a question whose title ends in Scribe's name counts. The check for an empty list
        // comes first because front() needs an element.
        const bool askedForScribe = !harness.ui.confirmations.empty() &&
                                    harness.ui.confirmations.front().title.endsWith(QStringLiteral("with Scribe?"));
        EXPECT_EQ(askedForScribe, paid) << item;
    }
}

TEST(ClipInspector, DescribeAsksBeforeSpendingAndSoFirstLooksForWordsToDescribe) {
    // With a key present for the length of this test, a missing key cannot be what stops the
    // request. It is declared before the harness and so outlives it.
    const ScopedEnvironment key("OPENROUTER_API_KEY", "sk-or-test");
    // Nothing said in the clip: the asking path refuses before any price or request.
    EditorHarness harness(smallProject());
    ClipInspector view(*harness.editor, harness.editor->project().clips.at(0).id);
    QPushButton* describe = shownButton(view, QStringLiteral("Describe…"));
    ASSERT_NE(describe, nullptr);
    describe->click();
    // The refusal may arrive through the event loop, so the toast is waited for.
    ASSERT_TRUE(waitFor([&] { return harness.editor->toast().has_value(); }));
    EXPECT_EQ(harness.editor->toast(), QStringLiteral("Transcribe the clip first: nothing is said in them yet"));
    // The refusal must leave no work running.
    EXPECT_FALSE(harness.editor->work().busy());
}

TEST(ClipInspector, TheTranscribeMenuLeavesRoomForItsArrowBesideItsTitle) {
    EditorHarness harness(saying(2));
    ClipInspector view(*harness.editor, harness.editor->project().clips.at(0).id);
    view.resize(320, 480);
    view.show();
    QApplication::processEvents();
    QToolButton* transcribe = nullptr;
    // Only a visible button counts, since a hidden one has no settled place to measure.
    for (auto* each : view.findChildren<QToolButton*>())
        if (each->isVisible() && each->text() == "Transcribe") transcribe = each;
    ASSERT_NE(transcribe, nullptr);
    ASSERT_NE(transcribe->menu(), nullptr);
    const MenuArrow drawn = MenuArrow::of(*transcribe);
    // An empty rectangle would mean no arrow was found, and the gap below would say nothing.
    ASSERT_FALSE(drawn.arrow.isEmpty());
    EXPECT_GE(drawn.arrow.left() - drawn.title.right(), MenuArrow::clearance);
}

}  // namespace
}  // namespace tarvi
