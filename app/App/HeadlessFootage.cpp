#include "app/App/HeadlessFootage.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <utility>

#include "app/App/HeadlessError.h"
#include "app/App/HeadlessPackage.h"
#include "app/App/InterruptStop.h"
#include "core/Format/ProjectPackage.h"
#include "core/Intake/Intake.h"
#include "core/Intake/Markers.h"
#include "core/Intake/ProjectIntake.h"
#include "core/Media/SourceFinder.h"
#include "platform/system/Files.h"

namespace tarvi::HeadlessFootage {

namespace {

// A path as typed, made absolute against the working directory, as the stored source paths are.
Path fileAt(const std::string& argument) { return std::filesystem::absolute(argument); }

bool isOption(const std::string& argument) { return argument.starts_with("--"); }

// The package read with its moved source files followed, so that what is written back carries
// their new paths too.
Project readLocated(const Path& package) {
    Project project = HeadlessPackage::read(package);
    SourceFinder::find(project);
    return project;
}

}  // namespace

void addFiles(const std::vector<std::string>& arguments, std::size_t option) {
    const Path package = arguments.at(option + 1);
    // A signal ends the mode before the package is written, or once it is written whole.
    const InterruptStop interrupt;
    Project project = readLocated(package);
    const Project previous = project;
    std::vector<Path> paths;
    for (std::size_t i = option + 2; i < arguments.size() && !isOption(arguments[i]); ++i) {
        paths.push_back(fileAt(arguments[i]));
    }
    std::vector<std::string> refused;
    const auto measured = Intake::lengths(Intake::videos(paths), &refused);
    for (const std::string& each : refused) std::cerr << "error: " << each << "\n";
    std::vector<Path> files;
    for (const auto& file : measured) files.push_back(file.url);
    ProjectIntake::add(project, measured, Intake::groupName(files), Source::Kind::file, 600);
    SourceFinder::find(project);  // bookmarks for the new sources
    interrupt.throwIfStopped();
    ProjectPackage::write(project, package, &previous);
    std::cout << "added " << measured.size() << " files; " << project.clips.size() << " clips in all\n";
}

void addStream(const std::vector<std::string>& arguments, std::size_t option) {
    const Path package = arguments.at(option + 1);
    const Path video = fileAt(arguments.at(option + 2));
    // As for --add-files.
    const InterruptStop interrupt;
    Project project = readLocated(package);
    const Project previous = project;
    std::vector<std::string> refused;
    const auto measured = Intake::lengths({video}, &refused);
    if (measured.empty())
        throw HeadlessError(refused.empty() ? Files::lastComponent(video) + " could not be read." : refused.front());

    std::optional<Path> markerFile;
    if (option + 3 < arguments.size() && !isOption(arguments[option + 3])) {
        markerFile = fileAt(arguments[option + 3]);
    } else {
        markerFile = Markers::find(video);
    }
    std::optional<std::string> markersName;
    std::optional<std::string> markers;
    if (markerFile) {
        markersName = Files::lastComponent(*markerFile);
        markers = Markers::read(*markerFile);
    }
    const Uuid id = ProjectIntake::addStream(project, video, measured.front().length, markersName, std::move(markers),
                                             std::nullopt, ClipReach{});
    SourceFinder::find(project);  // a bookmark for the new source
    interrupt.throwIfStopped();
    ProjectPackage::write(project, package, &previous);
    const auto clips = std::ranges::count(project.clips, id, &Clip::source);
    std::cout << "added " << Files::lastComponent(video) << ": " << clips << " clips from "
              << markersName.value_or("no markers") << '\n';
}

}  // namespace tarvi::HeadlessFootage
