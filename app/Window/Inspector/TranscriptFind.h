#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Format/Project.h"

namespace tarvi {

// Looks for a text in every transcript of a project, ignoring case. Each transcript's lines are
// case-folded once and kept until that transcript changes, so typing in the find field folds only
// the text typed. Main thread only.
class TranscriptFind {
public:
    // The most lines a search gives.
    static constexpr std::size_t most = 300;

    // A line found: pointers into the project searched, valid while it is not changed.
    struct Found {
        const Source* source = nullptr;
        const Line* line = nullptr;
    };

    // The first `most` lines whose text holds `text` when both are case-folded: sources in
    // project order, lines in stored order, lines marked gone included.
    std::vector<Found> find(const Project& project, std::string_view text);

private:
    struct Folded {
        CopyOnWrite<Transcript> seen;
        std::vector<std::string> lines;
    };
    // The folded lines of the transcript, folded again when it is not the one folded last.
    const std::vector<std::string>& foldedLines(const Uuid& source, const CopyOnWrite<Transcript>& transcript);

    std::unordered_map<Uuid, Folded> folded_;
};

}  // namespace tarvi
