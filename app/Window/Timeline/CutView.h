#pragma once

#include <optional>
#include <vector>

#include <QRectF>
#include <QStaticText>
#include <QString>

#include "core/Format/Clip.h"
#include "core/Format/Cut.h"
#include "core/Format/Source.h"
#include "core/Format/TimeRange.h"

class QMenu;
class QPainter;

namespace tarvi {

class BookCache;
class Editor;
class StillLoader;
struct TimelineLook;

// One cut of the open video on the timeline's picture row: a rounded block with its name line,
// then its stills, waveform and dimmed quiet stretches; a flat colour for a cut a playbook makes;
// hatching for a cut whose footage cannot be found. Its name, tooltip and quiet stretches are
// worked out once from the project when it is made (the track makes it anew when the cut or what
// these read changes); drawing only reads them. The cut view has no gestures of its own.
class CutView {
public:
    enum class Kind { footage, generated, missing };

    // The clip that holds the cut, as far as the view needs it.
    struct Holder {
        Uuid id;
        Uuid source;
        std::string tag;
    };

    // `clip`: the clip holding the cut (clipOf), `source`: the project's source of the cut.
    CutView(Editor& editor, const Cut& cut, bool missing, const Clip* clip, const Source* source, BookCache& books,
            double quietLeast);

    // The first of the clips (of the cut's source, in the project's order) that holds the cut: it
    // starts no later than 0.01 s after the cut and ends after the cut's start.
    static const Clip* clipOf(const Cut& cut, const std::vector<const Clip*>& clips);
    // A length as the tooltip writes it: "7.5 s" below a minute, else the clock "1:15".
    static QString lengthText(double seconds);

    const Cut& cut() const { return cut_; }
    Kind kind() const { return kind_; }
    const std::optional<Holder>& clip() const { return clip_; }
    const QString& name() const { return name_; }
    const QString& help() const { return help_; }
    const std::vector<TimeRange>& quiet() const { return quiet_; }

    // The cuts Mute or Unmute acts on: every picked cut when this one is picked, else this one.
    std::vector<Uuid> mutedTogether(const Editor& editor) const;
    // Fills the context menu of the cut.
    void fillMenu(QMenu& menu, Editor& editor) const;

    // Draws the cut in its frame (track coordinates) where it meets the x range from `from` to `to`.
    void paint(QPainter& painter, const QRectF& frame, double from, double to, double scale, const TimelineLook& look,
               Editor& editor, const StillLoader& stills) const;

private:
    void paintBody(QPainter& painter, const QRectF& body, double from, double to, double scale,
                   const TimelineLook& look, Editor& editor, const StillLoader& stills) const;
    void paintName(QPainter& painter, const QRectF& line, double from, double to) const;

    Cut cut_;
    Kind kind_;
    std::optional<Holder> clip_;
    QString name_;
    QString help_;
    std::vector<TimeRange> quiet_;
    // The name shortened to the width it was last drawn in.
    mutable QStaticText text_;
    mutable double textWidth_ = -1;
};

}  // namespace tarvi
