/*
 * Puts a shell script named whisper-cli first on PATH and reads back how it was called. The
 * constructor redirects the environment and makes the folders, write() installs the script, and
 * its runs append to the file that arguments() and ran() look at.
 */
#include "support/StandInWhisper.h"

#include <fstream>

#include "platform/system/PrivateTemporaryFolder.h"
#include "support/Script.h"

namespace tarvi {

namespace {
std::filesystem::path binIn(const TemporaryFolder& folder) { return folder.path() / "bin"; }
}  // namespace

// folder_ is declared before the three variables, so it exists when they are set from it and is
// removed after they are restored.
StandInWhisper::StandInWhisper()
    : path_("PATH", binIn(folder_).string() + ":/usr/bin:/bin"),
      home_("HOME", folder_.path().string()),
      temporary_("TMPDIR", (folder_.path() / "tmp").string()) {
    std::filesystem::create_directories(binIn(folder_));
    std::filesystem::create_directories(folder_.path() / "tmp");
    std::ofstream(model()) << "model";
}

bool StandInWhisper::shadowed() { return std::filesystem::exists("/usr/local/bin/whisper-cli"); }

void StandInWhisper::write(const std::string& body) const {
    // Arguments are logged before the loop, whose shift uses them up.
    writeScript(binIn(folder_) / "whisper-cli",
                "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + (folder_.path() / "arguments").string() +
                    "'; done\n"
                    "while [ $# -gt 0 ]; do [ \"$1\" = -of ] && base=\"$2\"; shift; done\n" +
                    body);
}

std::vector<std::string> StandInWhisper::arguments() const {
    // Before the first run there is no such file, and the list stays empty.
    std::ifstream in(folder_.path() / "arguments");
    std::vector<std::string> list;
    for (std::string line; std::getline(in, line);) list.push_back(line);
    return list;
}

bool StandInWhisper::ran() const { return std::filesystem::exists(folder_.path() / "arguments"); }

std::vector<std::filesystem::path> StandInWhisper::temporaryFiles() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(privateTemporaryFolder())) files.push_back(entry.path());
    return files;
}

}  // namespace tarvi
