/*
 * Settles once, on opening, which clips the menu is about, then builds its items with labels to
 * suit. The constructor fills ids_ before build() runs, because the wording, the enabled states
 * and the choice of items all follow from it. The items keep the ids rather than pointers to
 * clips, and look a clip up in the editor when they need its tag or rating.
 */
#include "app/Window/Browser/ClipMenu.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"

namespace tarvi {

ClipMenu::ClipMenu(Editor& editor, Clip clip, QWidget* parent) : QMenu(parent), editor_(editor), clip_(std::move(clip)) {
    const std::vector<Uuid>& picked = editor_.pickedClips();
    // With A, B and C picked, a menu on B acts on all three and a menu on D on D alone. The picks
    // are copied, so a later change of them does not alter what this menu does.
    if (picked.size() >= 2 && std::ranges::find(picked, clip_.id) != picked.end())
        ids_ = picked;
    else
        ids_ = {clip_.id};
    build();
}

QString ClipMenu::tags() const {
    QStringList found;
    // An id that no longer names a clip is skipped; if none does, the text is empty.
    for (const Uuid& id : ids_)
        if (const Clip* each = editor_.clip(id)) found << QString::fromStdString(each->tag());
    return found.join(QStringLiteral(", "));
}

void ClipMenu::build() {
    const bool single = ids_.size() == 1;
    // The noun is "Clip" or, for three, "3 Clips", and is set into the labels below.
    const QString noun = single ? QStringLiteral("Clip") : QString::number(ids_.size()) + QStringLiteral(" Clips");
    const bool rated = std::ranges::any_of(ids_, [this](const Uuid& id) {
        const Clip* each = editor_.clip(id);
        return each && each->rating;
    });
    const Uuid id = clip_.id;
    const std::vector<Uuid> ids = ids_;
    Editor& editor = editor_;

    addAction(single ? QStringLiteral("Add to End") : QStringLiteral("Add ") + noun + QStringLiteral(" to End"),
              [&editor, id, single] {
                  // addToEnd() takes no clip, so a lone clip, which need not be picked, is held
                  // first. Several clips are the editor's picks already, and holding one is left
                  // out.
                  if (single) editor.hold(id);
                  editor.addToEnd();
              });
    addAction(QStringLiteral("New Video from ") + noun, [&editor, id, single] {
        if (single) editor.hold(id);
        editor.newVideoFromSelection();
    });
    if (single) addAction(QStringLiteral("Rename Clip…"), [&editor, id] { editor.askToRename(id); });
    addSeparator();
    addAction(QStringLiteral("Favourite"), [&editor, ids] { editor.rate(ids, 1); });
    addAction(QStringLiteral("Reject"), [&editor, ids] { editor.rate(ids, -1); });
    addAction(QStringLiteral("Clear Rating"), [&editor, ids] { editor.rate(ids, std::nullopt); })->setEnabled(rated);
    addSeparator();
    addAction(QStringLiteral("Transcribe on This Computer"), [&editor, ids] { editor.transcribe(ids, false); });
    addAction(QStringLiteral("Transcribe with Scribe…"), [&editor, ids] { editor.transcribe(ids, true); });
    addSeparator();
    if (single) {
        // The last run is shown as a disabled item: a line to read, not to choose.
        if (const auto run = clip_.lastRun(KitId::describeClips))
            addAction(QString::fromStdString(run->said(KitId::describeClips)))->setEnabled(false);
    }
    addAction(SymbolIcons::icon(u"sparkles", 16, Theme::text()), QStringLiteral("Describe ") + noun + QStringLiteral("…"),
              [&editor, ids] { editor.describeClips(ids, true); });
    if (single) {
        const std::vector<Uuid> undescribed = editor_.undescribed(clip_.source);
        // The item appears only if some clip of this source other than this one is undescribed; if
        // this is the only one left, the item above already covers it. The list is asked for again
        // when the item is chosen, so it is current then.
        const bool others = std::ranges::any_of(undescribed, [id](const Uuid& each) { return each != id; });
        if (others) {
            addAction(SymbolIcons::icon(u"sparkles", 16, Theme::text()), QStringLiteral("Describe Every Clip Not Yet Described…"),
                      [&editor, source = clip_.source] { editor.describeClips(editor.undescribed(source), true); });
        }
    }
    addAction(SymbolIcons::icon(u"doc.on.doc", 16, Theme::text()), QStringLiteral("Copy Prompt for “Describe ") + noun + QStringLiteral("”"),
              [this] { editor_.copyPrompt(KitId::describeClips, tags().toStdString()); });
    addSeparator();
    // The tags are looked up when the item is chosen, not when the menu is built.
    addAction(QStringLiteral("Copy ID"), [this] { editor_.copyID(tags()); });
}

}  // namespace tarvi
