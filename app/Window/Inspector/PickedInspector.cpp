/*
 * Chooses the one inspector that fits the editor's state and swaps the view in the scroll area
 * when that choice changes. Editor signals lead to refresh, which compares what choice() gives now
 * with the choice kept from the last build; only when they differ is the old view retired and a
 * new one made by build. While the browser is followed its clips and source are tried first, and
 * if they give nothing the timeline's choice is used.
 */
#include "app/Window/Inspector/PickedInspector.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Window/Inspector/CaptionInspector.h"
#include "app/Window/Inspector/ClipInspector.h"
#include "app/Window/Inspector/ClipsInspector.h"
#include "app/Window/Inspector/FootageSection.h"
#include "app/Window/Inspector/GeneratorInspector.h"
#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Inspector/LivePicked.h"
#include "app/Window/Inspector/OverlayInspector.h"
#include "app/Window/Inspector/ShotInspector.h"
#include "app/Window/Inspector/SoundInspector.h"
#include "app/Window/Inspector/SourceInspector.h"
#include "app/Window/Inspector/VideoInspector.h"

namespace tarvi {
namespace {

using Shown = PickedInspector::Shown;
using Choice = PickedInspector::Choice;

template <typename Item>
bool holds(const std::vector<Item>& items, const Uuid& id) {
    return std::ranges::any_of(items, [&id](const Item& item) { return item.id == id; });
}

// The choice among the timeline's items, in either state of what is followed.
std::optional<Choice> timelineChoice(const Editor& editor) {
    const Video* video = editor.video();
    if (video) {
        // A picked cut is tried before the general pick; one that the video no longer has falls
        // through to the choices below.
        if (const auto cut = editor.pickedCut())
            if (const auto index = video->indexOf(*cut))
                return Choice{video->cuts[*index].generator ? Shown::generator : Shown::footage, *cut};
    }
    const auto& pick = editor.picked();
    // A caption is taken by its kind alone, without a lookup or a need for a look; shots,
    // overlays, sounds and music are checked against the look's own lists.
    if (pick && pick->kind == Pick::Kind::caption) return Choice{Shown::caption, pick->id};
    if (pick && video && video->look) {
        const Look& look = *video->look;
        switch (pick->kind) {
            // A pick whose item has gone from the look leaves the switch without an answer and
            // ends at the video's own inspector.
            case Pick::Kind::shot:
                if (holds(look.shots, pick->id)) return Choice{Shown::shot, pick->id};
                break;
            case Pick::Kind::overlay:
                if (holds(look.overlays, pick->id)) return Choice{Shown::overlay, pick->id};
                break;
            case Pick::Kind::sound:
                if (holds(look.sounds, pick->id)) return Choice{Shown::sound, pick->id};
                break;
            case Pick::Kind::music:
                if (holds(look.music, pick->id)) return Choice{Shown::music, pick->id};
                break;
            // A caption has already returned above, and a cut gets here only when the lookup at
            // the top gave no choice, so the video is shown.
            case Pick::Kind::cut:
            case Pick::Kind::caption: break;
        }
    }
    if (video) return Choice{Shown::video, video->id};
    return std::nullopt;
}

}  // namespace

PickedInspector::PickedInspector(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to the controls in it, not to the area round them.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* inner = new QWidget;
    column_ = new QVBoxLayout(inner);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // The stretch stays last, as refresh inserts the view at index 0: it takes the height left
    // over and holds a short view at the top.
    column_->addStretch(1);
    scroll->setWidget(inner);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // These signals may overlap for one action; refresh returns early when the choice is the same,
    // so a repeated call costs only the comparison.
    for (auto signal : {&Editor::pickedClipsChanged, &Editor::inspectorChanged, &Editor::heldChanged,
                        &Editor::picksChanged, &Editor::openVideoChanged})
        connect(&editor_, signal, this, &PickedInspector::refresh);
    // A cut's footage rows read the project; the other inspectors follow it themselves.
    connect(&editor_, &Editor::projectChanged, this, [this] {
        // An empty choice_ equals no choice, so refresh builds the footage view again even though
        // the same cut is still picked.
        if (choice_ && choice_->shown == Shown::footage) choice_.reset();
        refresh();
    });
    // With choice_ still empty this call builds a view in every case, so shownView() has one to
    // return once the constructor is through.
    refresh();
}

PickedInspector::Choice PickedInspector::choice() const {
    if (editor_.inspecting() == Inspecting::browser) {
        // Two or more clips are needed here; a single picked one is left to the held clip below.
        if (livePicked(editor_).size() > 1) return {Shown::clips, std::nullopt};
        if (const Clip* held = editor_.held()) return {Shown::clip, held->id};
        // A held source counts only while the project has it; otherwise the timeline decides.
        if (const auto& source = editor_.heldSource())
            if (editor_.project().source(*source)) return {Shown::source, *source};
    }
    return timelineChoice(editor_).value_or(Choice{});
}

void PickedInspector::reveal(const Clip& clip) {
    // Copied first, so that hold needs nothing from the reference after the sidebar has changed.
    const Uuid id = clip.id;
    editor_.setSidebar(SidebarPick::ofSource(clip.source));
    editor_.hold(id);
}

void PickedInspector::refresh() {
    const Choice now = choice();
    if (choice_ == now) return;
    // Kept before the old view loses focus: text committed then may signal the editor and lead
    // back here, and the comparison above ends that nested call if the choice is still the same.
    choice_ = now;
    if (shown_) {
        column_->removeWidget(shown_);
        // What is being typed in the view is committed as the keys leave it, before it goes, even
        // where no other control is there to take them.
        if (QWidget* focused = QApplication::focusWidget(); focused && shown_->isAncestorOf(focused))
            focused->clearFocus();
        // Deleted once the signal that led here is through: it may come from the view itself.
        shown_->hide();
        shown_->deleteLater();
    }
    // The layout gives the view a parent on insertion, so the released pointer has an owner again
    // after the next line.
    shown_ = build(now).release();
    column_->insertWidget(0, shown_);
}

std::unique_ptr<QWidget> PickedInspector::build(const Choice& choice) {
    // The item is dereferenced unchecked in the cases for one item, so a choice of that kind must
    // carry an id; clips and nothing are the two that go without.
    switch (choice.shown) {
        case Shown::clips: return std::make_unique<ClipsInspector>(editor_);
        case Shown::clip: return std::make_unique<ClipInspector>(editor_, *choice.item);
        case Shown::source: return std::make_unique<SourceInspector>(editor_, *choice.item);
        case Shown::footage: {
            auto footage = std::make_unique<FootageSection>(editor_, *choice.item);
            connect(footage.get(), &FootageSection::revealAsked, this, &PickedInspector::reveal);
            return footage;
        }
        case Shown::generator: return std::make_unique<GeneratorInspector>(editor_, *choice.item);
        case Shown::shot: return std::make_unique<ShotInspector>(editor_, *choice.item);
        case Shown::overlay: return std::make_unique<OverlayInspector>(editor_, *choice.item);
        case Shown::sound:
        case Shown::music: return std::make_unique<SoundInspector>(editor_, *choice.item, choice.shown == Shown::music);
        case Shown::caption: {
            // The choice holds no piece, so it is read from the pick as the view is built; a
            // change of piece alone leaves the choice equal and builds no new view.
            const auto& pick = editor_.picked();
            return std::make_unique<CaptionInspector>(editor_, *choice.item, pick ? pick->piece : std::nullopt);
        }
        case Shown::video: return std::make_unique<VideoInspector>(editor_, *choice.item);
        case Shown::nothing: break;
    }
    QLabel* nothing = secondaryText(QStringLiteral("Nothing picked"));
    nothing->setContentsMargins(12, 12, 12, 12);
    return std::unique_ptr<QWidget>(nothing);
}

}  // namespace tarvi
