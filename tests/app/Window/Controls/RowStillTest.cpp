/*
 * Checks that a row's still loads in the background, one per whole second of a source, and that a
 * missing source loads nothing and leaves the present picture in place.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/Support/EditorHarness.h"
#include "app/Window/Controls/RowStill.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// Points the first source at a real media file. Its length of 2 covers the moments asked for: 0.2,
// 1.5 and 1.9.
Project withFootage() {
    Project project = smallProject();
    project.sources[0].path = TestMedia::frames().string();
    project.sources[0].length = 2;
    return project;
}

TEST(RowStill, LoadsTheStillOfTheWholeSecondAndKeepsItWhileMissing) {
    EditorHarness harness(withFootage());
    Editor& editor = *harness.editor;
    const Uuid source = editor.project().sources[0].id;

    RowStill missing(editor, source, 1.5);  // every file of the harness starts missing
    EditorHarness::settle();
    EXPECT_TRUE(missing.still().isNull());

    editor.setMissing({});
    RowStill still(editor, source, 1.5);
    QSignalSpy loaded(&still, &RowStill::loaded);
    ASSERT_TRUE(loaded.wait(5000));
    ASSERT_FALSE(still.still().isNull());
    const QImage first = still.still();

    still.setMoment(source, 1.9);  // the same second: nothing to load
    EditorHarness::settle();
    EXPECT_EQ(loaded.count(), 1);

    editor.setMissing({source});
    // This moment lies in second 0, not 1, so only the missing mark keeps a new still from
    // loading.
    still.setMoment(source, 0.2);
    EditorHarness::settle();
    EXPECT_EQ(still.still(), first) << "a missing source leaves the picture as it was";
}

}  // namespace
}  // namespace tarvi
