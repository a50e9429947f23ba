/*
 * Runs the built program through a shell and gathers what it printed and how it ended. The public
 * functions share run() and differ in the redirection they hand it and the file behind that.
 */
#include "support/RunTarvi.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "support/TemporaryFolder.h"

namespace tarvi {

namespace {
// The text as one shell word: in single quotes, each single quote written as '\''.
std::string quoted(const std::string& text) {
    std::string out = "'";
    // For example, it's becomes 'it'\''s': the quote closes, an escaped one follows, and a new one
    // opens.
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

Ran run(const std::filesystem::path& folder, const std::vector<std::string>& arguments, const std::string& redirect) {
    std::string command = "cd " + quoted(folder.string()) + " && " + quoted(tarviBinary());
    for (const auto& argument : arguments) command += " " + quoted(argument);
    // Goes in unquoted, because the shell has to act on it; callers quote the file name inside.
    command += redirect;
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), &pclose);
    Ran ran;
    std::array<char, 4096> buffer{};
    while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
        ran.output.append(buffer.data(), got);
    }
    // The output is read to its end before this wait. release() gives up ownership, so the pipe is
    // not closed a second time when the pointer goes.
    const int status = pclose(pipe.release());
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}
}  // namespace

const std::string& tarviBinary() {
    static const std::string path = TARVI_BINARY;
    return path;
}

Ran runTarvi(const std::filesystem::path& folder, const std::vector<std::string>& arguments) {
    return run(folder, arguments, "");
}

Ran runTarviKeepingErrors(const std::filesystem::path& folder, const std::vector<std::string>& arguments) {
    // Kept outside the folder, whose files the tests count.
    const TemporaryFolder kept;
    const auto file = kept.path() / "errors";
    Ran ran = run(folder, arguments, " 2> " + quoted(file.string()));
    std::ifstream errors(file, std::ios::binary);
    ran.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
    return ran;
}

Ran runTarvi(const std::filesystem::path& folder, const std::vector<std::string>& arguments, const std::string& input) {
    const auto file = folder / ".standard-input";
    // The unnamed stream closes at the end of this statement, so the input is on disk before the
    // program starts.
    std::ofstream(file, std::ios::binary) << input;
    return run(folder, arguments, " < " + quoted(file.string()));
}

}  // namespace tarvi
