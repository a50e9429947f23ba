/*
 * Turns the command line into at most one mode and runs it. modeFor() only chooses, returning a
 * body that has not run yet; run() hands that body to finish(), which reports a failure and ends
 * the process. When no mode applies, run() simply returns to its caller.
 */
#include "app/App/Headless.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <typeinfo>

#include "app/App/Arguments.h"
#include "app/App/HeadlessFootage.h"
#include "app/App/HeadlessProject.h"
#include "app/App/HeadlessTranscribe.h"
#include "app/MCP/MCPBridge.h"
#include "platform/system/UserError.h"

namespace tarvi::Headless {

namespace {

std::string rawDescription(const std::exception& error) {
    if (const auto* userError = dynamic_cast<const UserError*>(&error)) return userError->debugDescription();
    // The type name is whatever the compiler's library gives, often a mangled one.
    return std::string(typeid(error).name()) + "(what: \"" + error.what() + "\")";
}

}  // namespace

std::optional<ModeBody> modeFor(const std::vector<std::string>& arguments) {
    // Tried in this order, the first that applies wins: --mcp; --add-files, --add-stream,
    // --transcribe; --new; --summary; --still; --export.
    // The footage modes need at least two arguments after their option.
    if (Arguments::has(arguments, "--mcp")) return ModeBody([] { MCPBridge::run(); });
    const auto footageOption = [&](std::string_view option) -> std::optional<std::size_t> {
        const auto index = Arguments::indexOf(arguments, option);
        // Whatever follows counts, options too: at index 1, four arguments pass (1 + 2 < 4) and
        // three do not.
        if (index && *index + 2 < arguments.size()) return index;
        return std::nullopt;
    };
    // The body holds its own copy of the arguments, so it does not depend on the caller's list
    // staying alive.
    if (auto option = footageOption("--add-files"))
        return ModeBody([arguments, option = *option] { HeadlessFootage::addFiles(arguments, option); });
    if (auto option = footageOption("--add-stream"))
        return ModeBody([arguments, option = *option] { HeadlessFootage::addStream(arguments, option); });
    if (auto option = footageOption("--transcribe"))
        return ModeBody([arguments, option = *option] { HeadlessTranscribe::transcribe(arguments, option); });
    if (auto project = Arguments::value(arguments, "--new"))
        return ModeBody([project = *project] { HeadlessProject::create(project); });
    if (auto project = Arguments::value(arguments, "--summary"))
        return ModeBody([project = *project] { HeadlessProject::summary(project); });
    // still() reads up to option + 4, so an option at index 1 needs six arguments in all.
    if (auto option = Arguments::indexOf(arguments, "--still"); option && *option + 4 < arguments.size())
        return ModeBody([arguments, option = *option] { HeadlessProject::still(arguments, option); });
    // exportVideo() reads up to option + 3; --fps and --srt are optional and looked up by name.
    if (auto option = Arguments::indexOf(arguments, "--export"); option && *option + 3 < arguments.size())
        return ModeBody([arguments, option = *option] { HeadlessProject::exportVideo(arguments, option); });
    return std::nullopt;
}

void run(const std::vector<std::string>& arguments) {
    if (auto mode = modeFor(arguments)) finish(*mode);
}

void finish(const ModeBody& body) {
    // std::exit does not unwind the stack, so it is called only once the body has returned or
    // thrown and its locals are destroyed.
    try {
        body();
    } catch (const std::exception& error) {
        std::cout << "error: " << error.what() << '\n';
        if (std::getenv("TARVI_DEBUG") != nullptr) std::cout << rawDescription(error) << '\n';
        std::cout.flush();
        std::exit(1);
    }
    std::cout.flush();
    std::exit(0);
}

}  // namespace tarvi::Headless
