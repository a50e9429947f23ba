/*
 * Fills the menu once, in its constructor, from the editor's state at that moment. With nothing on
 * offer it holds a single dimmed hint; otherwise the items depend on whether a video is open and a
 * range is marked. The actions run later and ask the editor afresh.
 */
#include "app/Window/Viewer/RangeMenu.h"

#include "app/Editor/Editor.h"
#include "app/Editor/Keys.h"
#include "app/Editor/Timecode.h"
#include "app/Window/Controls/ShapedText.h"

namespace tarvi {

namespace {

QString keyOf(Command command) { return Keys::label(Keys::shared().key(command)); }

}  // namespace

RangeMenu::RangeMenu(Editor& editor, QWidget* parent) : QMenu(parent) {
    if (!editor.offered()) {
        QAction* note = addAction(QStringLiteral("Pick a clip, or drag across the strip to pick a range"));
        note->setEnabled(false);
        return;
    }
    if (const Video* open = editor.video()) {
        // A title's own ampersands are text, not shortcut marks.
        const QString title = QStringLiteral("“") + ShapedText::prefix(open->title).replace(u'&', QStringLiteral("&&")) + QStringLiteral("”");
        addAction(QStringLiteral("Add to End of %1 (%2)").arg(title, keyOf(Command::addToEnd)), &editor,
                  [&editor] { editor.addToEnd(); });
        // This clock is fixed text from when the menu is built, whereas the insertion goes by the
        // editor's state when the item is chosen.
        const QString clock = QString::fromStdString(Timecode::clock(editor.playback().time()));
        addAction(QStringLiteral("Insert at %1 in %2 (%3)").arg(clock, title, keyOf(Command::insert)), &editor,
                  [&editor] { editor.insertAtPlayhead(); });
    }
    const bool marked = editor.range().has_value();
    // The new video is offered even with no video open.
    addAction(marked ? QStringLiteral("New Video from Range") : QStringLiteral("New Video from Clip"), &editor,
              [&editor] { editor.newVideoFromSelection(); });
    if (marked) {
        addSeparator();
        addAction(QStringLiteral("Clear Range"), &editor, [&editor] { editor.setRange(std::nullopt); });
    }
}

}  // namespace tarvi
