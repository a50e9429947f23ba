// Marks made while looking through footage in the source viewer: clip marks, bookmarks and notes.

#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Editor/UiPort.h"
#include "core/Intake/ProjectIntake.h"

namespace tarvi {

namespace {

// The clip made or widened around a clip mark, as around a stream marker.
constexpr ClipReach markReach{.before = 150, .after = 60};

// Empty text is blank too, since all_of holds for an empty range.
bool blank(const std::string& text) {
    return std::ranges::all_of(text, [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

// The refusal is told here, so callers need only return when they get nothing.
std::optional<Uuid> Editor::sourceToMark() {
    const std::optional<Uuid> loaded = source_->source();
    if (!loaded) refuse(QStringLiteral("Look through a source in the source viewer first"));
    return loaded;
}

void Editor::dropClipMark() {
    const std::optional<Uuid> loaded = sourceToMark();
    if (!loaded) return;
    const Batch batch(*this);
    // Read once before the edit, so the clip and the viewer's hold use the same moment. With the
    // mark at 200, the reach runs from 50 to 260.
    const double at = source_->time();
    std::vector<Uuid> marked;
    edit("Add Clip Mark",
         [&](Project& project) { marked = ProjectIntake::addClips(project, {at}, *loaded, markReach); });
    if (marked.empty()) return;
    if (!heldSource_) {
        // The viewer follows the clip it was showing as it grows.
        hold(marked.front(), at);
    } else if (const Clip* made = clip(marked.front())) {
        setToast(QString::fromStdString("Marked " + made->tag()));
    }
}

void Editor::dropBookmark() {
    const std::optional<Uuid> loaded = sourceToMark();
    if (!loaded) return;
    const Batch batch(*this);
    // A range from 12 to 20 gives a bookmark at 12 that ends at 20. Without a range it sits at the
    // viewer's time and has no end.
    Bookmark bookmark{.source = *loaded, .at = range_ ? range_->lower : source_->time()};
    if (range_) bookmark.end = range_->upper;
    edit("Add Bookmark", [&](Project& project) {
        // The counter only goes up here, and removing a bookmark leaves it alone: after 1, 2 and
        // 3, removing 3 still makes the next one 4. The bookmark is captured by reference, so the
        // tag in the toast has the number.
        bookmark.number = ++project.lastBookmark;
        project.bookmarks.push_back(bookmark);
    });
    setToast(QString::fromStdString("Bookmarked " + bookmark.tag()));
}

void Editor::removeBookmark(const Uuid& id) {
    edit("Remove Bookmark", [&id](Project& project) { std::erase_if(project.bookmarks, [&id](const Bookmark& each) {
                                 return each.id == id;
                             }); });
}

void Editor::addNote(const std::string& text) {
    const std::optional<Uuid> loaded = source_->source();
    // Without a source, a range or real text this returns silently, unlike the marks above.
    if (!loaded || !range_ || blank(text)) return;
    const Note note{.start = range_->lower, .end = range_->upper, .text = text};
    edit("Add Note", [&](Project& project) {
        Transcript& transcript = project.transcripts[*loaded].edit();
        transcript.notes.push_back(note);
        // Notes stay ordered by start. The sort is stable, so a new note at 5 lands after an older
        // one at 5 and before one at 9.
        std::ranges::stable_sort(transcript.notes, {}, &Note::start);
    });
}

}  // namespace tarvi
