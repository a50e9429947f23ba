#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

namespace tarvi {

// A stand-in `whisper-cli` on PATH, with a home and a temporary folder of the test's own, so
// that nothing of the machine's is found and every file an engine leaves behind can be seen.
class StandInWhisper {
public:
    StandInWhisper();

    // Whether a real whisper-cli in a folder always searched would shadow the stand-in.
    static bool shadowed();

    // Writes the stand-in: it records its arguments (see arguments()), then runs body with $base
    // set to its "-of" argument.
    void write(const std::string& body) const;
    // The arguments of every run so far, one per entry.
    std::vector<std::string> arguments() const;
    bool ran() const;

    // A model file that exists.
    std::filesystem::path model() const { return folder_.path() / "model.bin"; }
    const std::filesystem::path& folder() const { return folder_.path(); }
    // What is in the private temporary folder now.
    std::vector<std::filesystem::path> temporaryFiles() const;

private:
    TemporaryFolder folder_;
    ScopedEnvironment path_;
    ScopedEnvironment home_;
    ScopedEnvironment temporary_;
};

}  // namespace tarvi
