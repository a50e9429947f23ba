/*
 * Gathers the lines and notes of a clip's source that fall within the clip into one list ordered
 * by start.
 */
#include "app/Window/Inspector/SaidEntry.h"

#include <algorithm>

namespace tarvi {

std::vector<SaidEntry> saidIn(const Clip& clip, const Project& project) {
    std::vector<SaidEntry> entries;
    const auto found = project.transcripts.find(clip.source);
    if (found == project.transcripts.end()) return entries;
    const Transcript& transcript = found->second.get();
    const auto inside = [&clip](double start, double end) {
        // For a clip from 10 to 20, a line from 8 to 13 has its middle at 10.5 and counts; one
        // from 19 to 21 has it at 20 and does not.
        const double middle = (start + end) * 0.5;
        return clip.start <= middle && middle < clip.end;
    };
    for (const Line& line : transcript.lines)
        if (!line.gone.value_or(false) && inside(line.start, line.end)) entries.push_back({line.start, line.text, false});
    for (const Note& note : transcript.notes)
        if (inside(note.start, note.end)) entries.push_back({note.start, note.text, true});
    std::ranges::stable_sort(entries, {}, &SaidEntry::start);
    return entries;
}

}  // namespace tarvi
