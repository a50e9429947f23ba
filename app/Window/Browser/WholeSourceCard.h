#pragma once

#include <QString>

#include "app/Window/Browser/CardFace.h"
#include "core/Format/Source.h"

namespace tarvi {

class Editor;

// The card that stands for the whole of one source on that source's page: a still that skims all
// of it, a "Whole" badge, its name and length. A click holds the whole source in the source
// viewer, ready to be looked through and marked with the keyboard. It is never picked by a
// lasso, dragged or given a menu. Main thread only.
class WholeSourceCard {
public:
    WholeSourceCard(Editor& editor, Source source);

    const Source& source() const { return source_; }
    // Where the still rests: halfway, but no later than 10 seconds in.
    double rest() const;
    SkimmedStill::Shown shown() const;
    CardFace face();
    // The hover help, with the keys bound now.
    QString help() const;
    void click();

private:
    Editor& editor_;
    Source source_;
    CardText badge_;
    CardText title_;
    CardText length_;
};

}  // namespace tarvi
