#include "app/App/HeadlessProject.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "app/App/Arguments.h"
#include "app/App/HeadlessError.h"
#include "app/App/HeadlessPackage.h"
#include "app/App/InterruptStop.h"
#include "core/Export/Exporter.h"
#include "core/Format/ProjectPackage.h"
#include "core/Format/ProjectSummary.h"
#include "core/Media/SourceFinder.h"
#include "core/Render/CaptionCache.h"
#include "core/Render/Stills.h"
#include "core/Render/VideoComposition.h"
#include "platform/system/Defaults.h"
#include "platform/text/NumberText.h"

namespace tarvi::HeadlessProject {

namespace {

// The whole text read as a decimal number; nothing when any of it is not.
std::optional<double> number(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::string captionFonts() { return Defaults::shared().string("captionFonts").value_or(""); }

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The valid times of a comma-separated list, in order: empty pieces and pieces that are not
// finite numbers are skipped.
std::vector<double> timesOf(const std::string& list) {
    std::vector<double> times;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        if (const auto t = number(std::string_view(list).substr(start, comma - start)); t && std::isfinite(*t))
            times.push_back(*t);
        start = comma + 1;
    }
    return times;
}

// The time as "%06.2f" writes it, without the process locale: 5 → "005.00", 1234.5 → "1234.50".
std::string paddedTime(double t) {
    std::string text = NumberText::fixed(t, 2);
    const std::size_t sign = text.starts_with('-') ? 1 : 0;
    if (text.size() < 6) text.insert(sign, 6 - text.size(), '0');
    return text;
}

std::string stillName(const Video& video, double t) { return video.tag() + " " + paddedTime(t) + ".jpg"; }

}  // namespace

void create(const std::string& path) {
    // A signal waits until the package is whole.
    const InterruptStop interrupt;
    ProjectPackage::create(path);
}

void summary(const std::string& path) {
    Project project = HeadlessPackage::read(path);
    const auto missing = SourceFinder::find(project);
    std::cout << ProjectSummary::text(project, missing) << '\n';
}

const Video& find(const std::string& tag, const Project& project) {
    for (const auto& video : project.videos)
        if (lowered(video.tag()) == lowered(tag)) return video;
    throw HeadlessError("The project has no video " + tag + ".");
}

void still(const std::vector<std::string>& arguments, std::size_t option) {
    const Path package = arguments.at(option + 1);
    Project project = HeadlessPackage::read(package);
    const auto missing = SourceFinder::find(project);
    const Video& video = find(arguments.at(option + 2), project);
    const Path folder = std::filesystem::absolute(arguments.at(option + 4));
    Files::makeFolders(folder);
    CaptionCache captions;
    // A signal ends the mode between two stills, each of which is written whole.
    const InterruptStop interrupt;
    for (const double t : timesOf(arguments.at(option + 3))) {
        interrupt.throwIfStopped();
        const auto frame = Stills::frame(video, project, missing, captionFonts(), package, t, nullptr, captions);
        const Path path = folder / stillName(video, t);
        const auto data = Stills::jpeg(frame, 0.85);
        // Only a still that exists is reported; one that cannot be encoded ends the mode.
        if (!data) throw HeadlessError("The still " + path.filename().string() + " could not be made.");
        Files::writeAtomically(path, *data);
        std::cout << path.string() << '\n';
    }
}

void exportVideo(const std::vector<std::string>& arguments, std::size_t option) {
    const Path package = arguments.at(option + 1);
    Project project = HeadlessPackage::read(package);
    const auto missing = SourceFinder::find(project);
    const Video& video = find(arguments.at(option + 2), project);
    std::optional<double> rate;
    if (const auto text = Arguments::value(arguments, "--fps")) rate = number(*text);
    // A rate below one frame a second would be written as a whole number that is not what was
    // asked; text that is not a number at all leaves the footage's rate in force.
    if (rate && !(std::isfinite(*rate) && *rate >= 1))
        throw HeadlessError("The frame rate after --fps must be a number of at least 1.");
    if (!rate) rate = VideoComposition::sourceRate(video, project, missing);
    const Path out = std::filesystem::absolute(arguments.at(option + 3));
    // Ctrl-C, SIGTERM or SIGHUP cancels the export, which leaves the previous movie and no partial one.
    const InterruptStop interrupt;
    Exporter::exportVideo(video, project, missing, captionFonts(), package, *rate, out, Arguments::has(arguments, "--srt"),
                          false, false, {}, interrupt.token());
    std::cout << out.string() << ' ' << NumberText::fixed(*rate, 0) << " fps\n";
}

}  // namespace tarvi::HeadlessProject
