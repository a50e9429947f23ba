/*
 * Builds a SourceInspector over the editor of an EditorHarness and checks it from the outside,
 * through the texts it shows and the buttons it offers. What the buttons do is read back from the
 * harness's recorded clipboard and revealed paths. The project or the missing files are then
 * changed under a live view, which has to keep up without being built again. The last test goes
 * through PickedInspector, where the held source decides which view appears.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "app/Support/EditorHarness.h"
#include "app/Window/Inspector/PickedInspector.h"
#include "app/Window/Inspector/SourceInspector.h"
#include "app/Window/Inspector/InspectorTesting.h"

namespace tarvi {
namespace {

TEST(SourceInspector, RowsSayWhatTheSourceIs) {
    const struct {
        Source::Kind kind;
        std::optional<std::string> note;
        bool withClips;
        QStringList shown;
        QStringList absent;
    } cases[] = {
        {Source::Kind::stream, "Tuesday's stream", true, {"Stream", "2", "What It Is", "Tuesday's stream"}, {}},
        // The kind, not the extension, decides; an empty note has no row; no clips counts 0.
        {Source::Kind::file, "", false, {"File", "0"}, {"What It Is"}},
        {Source::Kind::file, std::nullopt, true, {"File"}, {"What It Is"}},
    };
    for (const auto& each : cases) {
        Project project = smallProject();
        Source& source = project.sources.at(0);
        source.kind = each.kind;
        source.note = each.note;
        // 75 seconds is one minute and 15 seconds, hence the "1:15" expected in each case below.
        source.length = 75;
        // Clips belong to a source by id, so dropping those with this id brings the count to 0.
        // This has to happen before the harness is given the project.
        if (!each.withClips) std::erase_if(project.clips, [&source](const Clip& clip) { return clip.source == source.id; });
        EditorHarness harness(project);
        SourceInspector view(*harness.editor, source.id);
        const QStringList texts = shownTexts(view);
        for (const QString& text : QStringList{"footage-0.mov", "1:15"} + each.shown)
            EXPECT_TRUE(texts.contains(text)) << text.toStdString() << " in " << texts.join(", ").toStdString();
        for (const QString& text : each.absent) EXPECT_FALSE(texts.contains(text)) << text.toStdString();
    }
}

TEST(SourceInspector, ShowInFilesWaitsForTheFileAndCopyPathAlwaysWorks) {
    EditorHarness harness;
    Editor& editor = *harness.editor;
    const Source source = editor.project().sources.at(1);
    SourceInspector view(editor, source.id);
    QPushButton* show = shownButton(view, "Show in Files");
    QPushButton* copy = shownButton(view, "Copy Path");
    ASSERT_NE(show, nullptr);
    ASSERT_NE(copy, nullptr);

    // The harness's files are all missing.
    EXPECT_FALSE(show->isEnabled());
    EXPECT_TRUE(copy->isEnabled());
    copy->click();
    // Comparing the whole list also proves that one click copied exactly once.
    EXPECT_EQ(harness.ui.clipboard, std::vector<QString>{"/nowhere/footage-1.mov"});
    EXPECT_EQ(editor.toast(), "Copied /nowhere/footage-1.mov");

    editor.setMissing({});
    // An assertion, because clicking a disabled button does nothing and the check after it would
    // fail for the wrong reason.
    ASSERT_TRUE(show->isEnabled());
    show->click();
    EXPECT_EQ(harness.ui.revealed, std::vector<Path>{Path("/nowhere/footage-1.mov")});

    // A note given later gets its row without rebuilding the buttons.
    const Project before = editor.project();
    // The project is edited in place and commit is handed its earlier state, so the copy must be
    // taken before this line.
    editor.project().sources.at(1).note = "Phone clip";
    editor.commit("Note", before);
    EXPECT_TRUE(shownTexts(view).contains("Phone clip"));
    EXPECT_TRUE(show->isEnabled());

    saveInspectorPicture(view, "source");
}

TEST(SourceInspector, ThePickedInspectorShowsItForAHeldSourceTheProjectHas) {
    EditorHarness harness;
    Editor& editor = *harness.editor;
    editor.setInspecting(Inspecting::browser);
    editor.setOpenVideo(std::nullopt);
    PickedInspector picked(editor);
    editor.setHeldSource(editor.project().sources.at(0).id);
    // The pointer cast gives null for a view of another type, so a wrong choice fails the check
    // instead of throwing.
    EXPECT_NE(dynamic_cast<SourceInspector*>(&picked.shownView()), nullptr);
    // A random id matches no source in the project: something is held, yet there is nothing to
    // show for it.
    editor.setHeldSource(Uuid::random());
    EXPECT_EQ(picked.choice().shown, PickedInspector::Shown::nothing);
}

}  // namespace
}  // namespace tarvi
