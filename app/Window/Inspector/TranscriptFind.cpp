/*
 * Searches the lines of a project's transcripts for a text, keeping a folded copy of the lines per
 * source so that repeated searches need not fold them again.
 */
#include "app/Window/Inspector/TranscriptFind.h"

#include "platform/text/Unicode.h"

namespace tarvi {

const std::vector<std::string>& TranscriptFind::foldedLines(const Uuid& source, const CopyOnWrite<Transcript>& transcript) {
    Folded& kept = folded_[source];
    // Copies that still share their data have not changed, so the kept lines serve.
    if (!kept.seen.shares(transcript)) {
        kept.seen = transcript;
        kept.lines.clear();
        kept.lines.reserve(transcript->lines.size());
        // One entry per line, lines marked gone too, so an index here is also the index in the
        // transcript.
        for (const Line& line : transcript->lines) kept.lines.push_back(Unicode::folded(line.text));
    }
    return kept.lines;
}

std::vector<TranscriptFind::Found> TranscriptFind::find(const Project& project, std::string_view text) {
    std::vector<Found> found;
    const std::string part = Unicode::folded(text);
    for (const Source& source : project.sources) {
        const auto transcript = project.transcripts.find(source.id);
        if (transcript == project.transcripts.end()) continue;
        const std::vector<std::string>& lines = foldedLines(source.id, transcript->second);
        for (std::size_t index = 0; index < lines.size(); ++index) {
            // An empty text is found in every line, so it gives the first 300.
            if (lines[index].find(part) == std::string::npos) continue;
            found.push_back({&source, &transcript->second->lines[index]});
            if (found.size() == most) return found;
        }
    }
    return found;
}

}  // namespace tarvi
