/*
 * Supplies one card for a whole source: what is needed to draw it, the still's range and resting
 * point, and the click that hands the source to the editor.
 */
#include "app/Window/Browser/WholeSourceCard.h"

#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Editor/Keys.h"
#include "app/Editor/Timecode.h"

namespace tarvi {

// title_ and length_ are made from source_, not from the moved-from argument, so source_ has to
// stay declared before them.
WholeSourceCard::WholeSourceCard(Editor& editor, Source source)
    : editor_(editor),
      source_(std::move(source)),
      badge_(QStringLiteral("Whole"), CardFace::badgeFont()),
      title_(source_.kind == Source::Kind::stream ? QStringLiteral("Whole Stream")
                                                  : QString::fromStdString(source_.name()),
             CardFace::titleFont(), Qt::ElideMiddle),
      length_(QString::fromStdString(Timecode::clock(source_.length)), CardFace::lengthFont()) {}

// A source of 8 seconds rests at 4, one of a minute at 10 instead of 30.
double WholeSourceCard::rest() const { return std::min(source_.length * 0.5, 10.0); }

SkimmedStill::Shown WholeSourceCard::shown() const {
    return {source_.id, {0, source_.length}, rest(), editor_.heldSource() == source_.id};
}

// The face points at this card's own texts, so it must not outlive the card.
CardFace WholeSourceCard::face() {
    return {.card = source_.id,
            .still = shown(),
            .badgeSymbol = u"film",
            .badge = &badge_,
            .title = &title_,
            .length = &length_};
}

QString WholeSourceCard::help() const {
    const Keys& keys = Keys::shared();
    return QStringLiteral("All of it, to look through: press ") + Keys::label(keys.key(Command::clipMark)) +
           QStringLiteral(" to mark a clip, ") + Keys::label(keys.key(Command::bookmark)) +
           QStringLiteral(" for a bookmark");
}

void WholeSourceCard::click() {
    editor_.setInspecting(Inspecting::browser);
    editor_.holdSource(source_.id);
}

}  // namespace tarvi
