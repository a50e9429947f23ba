/*
 * Finds command-line programs and runs them as child processes, turning failures into messages for
 * the user. run() looks the program up with find() over searchFolders(), starts it with its
 * standard error going to a temporary log and waits. If it ends badly, the last line of that log
 * becomes the end of the message.
 */
#include "core/Transcription/Tool.h"

#include <unistd.h>

#include <cstdlib>

#include "core/Playbooks/Problem.h"
#include "platform/system/Cancelled.h"
#include "platform/system/ChildProcess.h"
#include "platform/system/HomeFolder.h"
#include "platform/system/PrivateTemporaryFolder.h"
#include "platform/system/TemporaryPath.h"
#include "platform/system/Uuid.h"
#include "platform/text/Utf8Repair.h"

namespace tarvi::Tool {

namespace {

// The last line of the text that is not empty; the empty text when there is none.
std::string lastLine(const std::string& text) {
    std::size_t end = text.size();
    // Walks back one line at a time, skipping empty ones. For "a\nb\n" the first pass finds
    // nothing after the final break and moves end to 3; the second finds the break at 1 and
    // returns "b". A \r\n pair just counts as one more empty line.
    while (end > 0) {
        const std::size_t lineBreak = text.find_last_of("\r\n", end - 1);
        const std::size_t start = lineBreak == std::string::npos ? 0 : lineBreak + 1;
        if (start < end) return text.substr(start, end - start);
        if (lineBreak == std::string::npos) break;
        end = lineBreak;
    }
    return {};
}

// A log that cannot be read gives the empty text, so run() still reports the program's failure and
// not a FileError.
std::string readLog(const Path& log) {
    try {
        return repairUtf8(Files::readText(log));
    } catch (const FileError&) {
        return {};
    }
}

}  // namespace

std::vector<Path> searchFolders() {
    std::vector<Path> folders;
    if (const char* path = std::getenv("PATH")) {
        const std::string_view text(path);
        std::size_t start = 0;
        while (start <= text.size()) {
            // The last entry has no colon after it; min makes the end of the text its border, and
            // start then passes size() and ends the loop.
            const std::size_t colon = std::min(text.find(':', start), text.size());
            // An empty entry would mean the working folder; a program is never taken from there.
            if (colon > start) folders.emplace_back(text.substr(start, colon - start));
            start = colon + 1;
        }
    }
    folders.emplace_back("/usr/local/bin");
    folders.push_back(homeFolder() / ".local" / "bin");
    return folders;
}

std::optional<Path> find(const std::string& name, const std::vector<Path>& folders) {
    for (const auto& folder : folders) {
        const Path candidate = folder / name;
        std::error_code error;
        // With the error code, a folder that is absent or cannot be looked into counts as no match
        // and the search goes on.
        if (std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

void run(const std::string& name, const std::vector<std::string>& arguments, std::stop_token stop) {
    const auto program = find(name);
    if (!program) throw Problem(name + " is not installed. Install it, then try again.");
    if (stop.stop_requested()) throw Cancelled();
    // Declared before the child, so it is destroyed after it.
    const TemporaryPath log(privateTemporaryFolder() / (Uuid::random().text() + ".log"));
    ChildProcess child(*program, arguments, log.path());
    const auto exit = child.wait(stop);
    // Asked before the exit status: a program ended by the stop would otherwise be reported as
    // having failed.
    if (stop.stop_requested()) throw Cancelled();
    if (exit.succeeded()) return;
    throw Problem(name + " stopped with an error. " + lastLine(readLog(log.path())));
}

}  // namespace tarvi::Tool
