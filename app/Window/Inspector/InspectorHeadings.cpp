// The headings the inspector pane names its subject with.
#include <QTextBoundaryFinder>

#include "app/Editor/Editor.h"
#include "app/Window/Inspector/CoveringClip.h"
#include "app/Window/Inspector/InspectorView.h"
#include "app/Window/Inspector/LivePicked.h"
#include "app/Window/Controls/ShapedText.h"
#include "platform/system/Files.h"
#include "core/Playbooks/Playbooks.h"

namespace tarvi {
namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

// The source's name, or "Missing" when the project has no source with that id.
QString fileName(const Project& project, const Uuid& source) {
    const Source* found = project.source(source);
    return found ? text(found->name()) : QStringLiteral("Missing");
}

// Raises the first letter alone; later words keep their case.
QString capitalised(std::string_view word) {
    QString result = QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
    if (!result.isEmpty()) result[0] = result[0].toUpper();
    return result;
}

}  // namespace

// Trims the text and puts it in curly quotes, with at most `most` characters between them, the
// ellipsis included. Characters are counted as graphemes, so an accented letter or a joined emoji
// is never split.
QString InspectorView::quoted(const QString& text, int most) {
    // Only the start of the text is looked at: past one character more than allowed it is cut anyway.
    const QString trimmed = ShapedText::prefix(text.trimmed(), static_cast<std::size_t>(std::max(most, 0)) + 1);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    // Where each character ends, up to one past the most allowed.
    std::vector<qsizetype> ends;
    while (graphemes.toNextBoundary() != -1 && std::ssize(ends) <= most) ends.push_back(graphemes.position());
    QString shown = trimmed;
    // With 28 allowed, a text of 29 or more keeps its first 27 characters, ending at ends[26], and
    // the ellipsis is the 28th. With one or none allowed, a text that is too long becomes the
    // ellipsis alone.
    if (std::ssize(ends) > most) shown = most > 1 ? trimmed.left(ends[static_cast<std::size_t>(most - 2)]) + u'…' : QStringLiteral("…");
    return u'“' + shown + u'”';
}

namespace {

// A clip's name: its title, quoted, when it has one; else its tag.
QString clipName(const Editor& editor, const Clip& clip) {
    if (clip.name || clip.summary) return InspectorView::quoted(text(editor.title(clip)), 28);
    return text(clip.tag());
}

}  // namespace

// Tries several picked clips, then the held clip, then the held source. Empty when none applies,
// and heading() then falls back to the timeline.
std::optional<InspectorView::Heading> InspectorView::browserHeading() const {
    const Project& project = editor_.project();
    const std::vector<const Clip*> picked = livePicked(editor_);
    // A single picked clip gets no heading of its own here; the held clip or source decides.
    if (picked.size() > 1) {
        double length = 0;
        // Lengths are simply added, so clips of 2, 3 and 5 read "3 Clips" with length 10, and a
        // stretch two clips share counts twice.
        for (const Clip* clip : picked) length += clip->end - clip->start;
        return Heading{QString::number(picked.size()) + QStringLiteral(" Clips"), length};
    }
    if (const Clip* held = editor_.held())
        return Heading{QStringLiteral("Clip ") + clipName(editor_, *held) + QStringLiteral(" of ") +
                           quoted(fileName(project, held->source), 28),
                       held->end - held->start};
    // The held id may name a source the project no longer has, so it is looked up before use.
    if (const auto& source = editor_.heldSource())
        if (const Source* found = project.source(*source))
            return Heading{QStringLiteral("Source Video ") + quoted(text(found->name()), 28), found->length};
    return std::nullopt;
}

namespace {

using Heading = InspectorView::Heading;

// Names a cut by its generator if it has one, else by the clip that covers it, else by its place
// in the video. The length is always the cut's own, even when a longer clip gives the name. Empty
// when the video has no such cut.
std::optional<Heading> cutHeading(const Editor& editor, const Video& video, const Uuid& id, const QString& suffix) {
    const auto index = video.indexOf(id);
    if (!index) return std::nullopt;
    const Cut& cut = video.cuts[*index];
    // Counted from one: the cut at index 0 is "Cut 1".
    const QString number = QString::number(*index + 1);
    if (const auto& generator = cut.generator) {
        const auto book = Playbooks::book(generator->playbook, generator->version, editor.package());
        const QString kind = book ? text(book->playbook.name) : QStringLiteral("Generator");
        // The number stands in until a "title" value is found. The third cut, from a playbook
        // named "Card", reads "Card 3 of …" without a title and "Card “Hello” of …" with the title
        // Hello.
        QString item = number;
        if (generator->values)
            if (const auto title = generator->values->find("title"); title != generator->values->end())
                item = InspectorView::quoted(text(title->second), 28);
        return Heading{kind + u' ' + item + u' ' + suffix, cut.end - cut.start};
    }
    if (const Clip* clip = coveringClip(editor.project(), cut))
        return Heading{QStringLiteral("Clip ") + clipName(editor, *clip) + u' ' + suffix, cut.end - cut.start};
    return Heading{QStringLiteral("Cut ") + number + u' ' + suffix, cut.end - cut.start};
}

// Names a picked item of the look. Empty when the id is no longer there, so that timelineHeading
// can name the video instead. Shots and captions give no length.
std::optional<Heading> lookHeading(const Project& project, const Look& look, const Pick& pick, const QString& suffix) {
    switch (pick.kind) {
        // Cuts are not part of the look; timelineHeading sends them to cutHeading.
        case Pick::Kind::cut: return std::nullopt;
        case Pick::Kind::shot:
            for (const Shot& shot : look.shots) {
                if (shot.id != pick.id) continue;
                std::optional<Book> book;
                if (shot.playbook) book = Playbooks::find(*shot.playbook);
                // A shot without a playbook, or with one that is not found, is named by its
                // layout.
                const QString name = book ? text(book->playbook.name) : capitalised(rawValue(shot.layout));
                return Heading{QStringLiteral("Shot ") + InspectorView::quoted(name, 28) + u' ' + suffix, std::nullopt};
            }
            return std::nullopt;
        case Pick::Kind::overlay:
            for (const Overlay& overlay : look.overlays) {
                if (overlay.id != pick.id) continue;
                const auto book = Playbooks::find(overlay.playbook);
                // When the playbook is not found, its stored identifier is shown instead of a
                // name.
                const QString name = book ? text(book->playbook.name) : text(overlay.playbook);
                return Heading{QStringLiteral("Overlay ") + InspectorView::quoted(name, 28) + u' ' + suffix, overlay.length};
            }
            return std::nullopt;
        case Pick::Kind::sound:
        case Pick::Kind::music: {
            const auto same = [&pick](const SoundCue& cue) { return cue.id == pick.id; };
            // Both kinds search both lists, so "Song" or "Sound" follows from the list that holds
            // the cue, not from the pick's kind.
            const bool song = std::ranges::any_of(look.music, same);
            const SoundCue* cue = nullptr;
            if (const auto found = std::ranges::find_if(look.sounds, same); found != look.sounds.end()) cue = &*found;
            else if (const auto inMusic = std::ranges::find_if(look.music, same); inMusic != look.music.end()) cue = &*inMusic;
            if (!cue) return std::nullopt;
            // Folder and extension are dropped: "audio/rain.wav" reads "rain".
            const QString file = text(Path(cue->file).stem().string());
            return Heading{(song ? QStringLiteral("Song ") : QStringLiteral("Sound ")) + InspectorView::quoted(file, 28) + u' ' + suffix,
                           cue->length};
        }
        case Pick::Kind::caption: {
            // A caption's id is that of a transcript line, and the pick does not say which source
            // it belongs to, so the transcripts are searched until one has it. If none does, the
            // quotes stay empty.
            QString said;
            for (const auto& [source, transcript] : project.transcripts) {
                const auto& lines = transcript->lines;
                const auto line = std::ranges::find_if(lines, [&pick](const Line& each) { return each.id == pick.id; });
                if (line != lines.end()) {
                    said = text(line->text);
                    break;
                }
            }
            return Heading{QStringLiteral("Caption ") + InspectorView::quoted(said, 28) + u' ' + suffix, std::nullopt};
        }
    }
    // Reached only by a kind that no case above handles.
    return std::nullopt;
}

}  // namespace

// Names what is picked in the open video, or the video itself with its whole length. The video
// also stands in when nothing is picked, when the picked item is gone, and when a look item is
// picked but the video has no look.
InspectorView::Heading InspectorView::timelineHeading() const {
    const Video* video = editor_.video();
    if (!video) return {QStringLiteral("Inspector"), std::nullopt};
    const QString title = quoted(text(video->title), 28);
    const QString suffix = QStringLiteral("of ") + title;
    std::optional<Heading> found;
    if (const auto& pick = editor_.picked()) {
        if (pick->kind == Pick::Kind::cut) found = cutHeading(editor_, *video, pick->id, suffix);
        else if (video->look) found = lookHeading(editor_.project(), *video->look, *pick, suffix);
    }
    return found.value_or(Heading{QStringLiteral("Video ") + title, video->length()});
}

// Chooses the heading by the open tab. Only the inspector tab depends on what is being inspected,
// and there an empty browser heading leads on to the timeline's.
InspectorView::Heading InspectorView::heading() const {
    switch (editor_.inspectorTab()) {
        case InspectorTab::inspector:
            if (editor_.inspecting() == Inspecting::browser)
                if (auto browser = browserHeading()) return *browser;
            return timelineHeading();
        case InspectorTab::transcript: {
            // The transcript tab follows the loaded source, not the pick. With none loaded, or one
            // the project no longer has, it reads "Transcript".
            const auto& loaded = editor_.source().source();
            const Source* source = loaded ? editor_.project().source(*loaded) : nullptr;
            return {source ? text(source->name()) : QStringLiteral("Transcript"), std::nullopt};
        }
        case InspectorTab::captions: return {QStringLiteral("Captions"), std::nullopt};
        case InspectorTab::ask: return {QStringLiteral("Ask"), std::nullopt};
        case InspectorTab::mcp: return {QStringLiteral("MCP Activity"), std::nullopt};
    }
    return timelineHeading();
}

}  // namespace tarvi
