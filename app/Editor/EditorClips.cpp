// The commands on the browser's clips and on transcript lines.
#include <algorithm>

#include <QPointer>

#include "app/Editor/Editor.h"
#include "app/Editor/UiPort.h"
#include "platform/text/Unicode.h"

namespace tarvi {

// Changes ratings, clip names and transcript text through named project edits, and turns chosen
// transcript lines into a time range. Clips and lines are looked up by id, so an id the project no
// longer holds changes nothing. The rename question waits for the user and then goes through the
// same rename as a direct call.
void Editor::rate(const std::vector<Uuid>& clips, std::optional<std::int64_t> rating) {
    if (clips.empty()) return;
    const std::string name = rating == 1 ? "Favourite" : rating == -1 ? "Reject" : "Clear Rating";
    edit(name, [&](Project& project) {
        for (Clip& each : project.clips)
            if (std::ranges::find(clips, each.id) != clips.end()) each.rating = rating;
    });
}

void Editor::renameClip(const Uuid& clip, const std::string& name) {
    const std::string_view trimmed = Unicode::trimWhiteSpace(name);
    edit("Rename Clip", [&](Project& project) {
        const auto found = std::ranges::find(project.clips, clip, &Clip::id);
        if (found == project.clips.end()) return;
        // A name of nothing but white space removes the title instead of storing an empty one.
        found->name = trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed);
    });
}

QCoro::Task<> Editor::askToRename(Uuid clip) {
    const Clip* named = this->clip(clip);
    if (!named) co_return;
    const QString tag = QString::fromStdString(named->tag());
    const std::optional<Clip::Summary>& summary = named->summary;
    UiPort::TextRequest request{
        .title = QStringLiteral("Rename ") + tag,
        .message = summary ? QStringLiteral("Described as “") + QString::fromStdString(summary->title) +
                                 QStringLiteral("”, which stays beside your title.")
                           : QString(),
        .initial = QString::fromStdString(named->name.value_or("")),
        .placeholder = summary ? QString::fromStdString(summary->title) : tag,
        .action = QStringLiteral("Rename"),
    };
    // The editor may be gone and the project changed by the time the user answers, so only the id
    // is used afterwards and renameClip looks the clip up again.
    QPointer<Editor> self(this);
    const std::optional<QString> answer = co_await services_.ui.askText(std::move(request));
    if (self && answer) self->renameClip(clip, answer->toStdString());
}

void Editor::correct(const Uuid& line, const Uuid& source, const std::string& text) {
    const std::string_view trimmed = Unicode::trimWhiteSpace(text);
    // Unlike a clip's title, a line can't be blanked: empty text leaves it as it was.
    if (trimmed.empty()) return;
    const auto transcript = project_.transcripts.find(source);
    if (transcript == project_.transcripts.end()) return;
    const auto& lines = transcript->second->lines;
    const auto found = std::ranges::find(lines, line, &Line::id);
    if (found == lines.end()) return;
    const auto index = found - lines.begin();
    edit("Correct Line", [&](Project& project) {
        project.transcripts.at(source).edit().lines[static_cast<std::size_t>(index)].text = trimmed;
    });
}

void Editor::pick(const std::vector<Line>& lines) {
    if (lines.empty()) return;
    const Batch batch(*this);
    // Lines may come in any order: 12 to 15 s and 4 to 9 s give 4 to 15 s, the gap included.
    TimeRange span{lines.front().start, lines.front().end};
    for (const Line& line : lines) {
        span.lower = std::min(span.lower, line.start);
        span.upper = std::max(span.upper, line.end);
    }
    setRange(span);
    source_->seek(span.lower);
}

}  // namespace tarvi
