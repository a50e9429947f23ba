#include "app/App/HeadlessFootage.h"

#include <algorithm>
#include <iostream>
#include <optional>

#include "app/App/HeadlessError.h"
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

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isUtf8(const Bytes& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned lead = bytes[i];
        std::size_t length = 0;
        unsigned lowest = 0, highest = 0xBF;  // the allowed range of the second byte
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, lowest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, lowest = lead == 0xE0 ? 0xA0 : 0x80, highest = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, lowest = lead == 0xF0 ? 0x90 : 0x80, highest = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + length > bytes.size()) return false;
        if (bytes[i + 1] < lowest || bytes[i + 1] > highest) return false;
        for (std::size_t k = 2; k < length; ++k) {
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF) return false;
        }
        i += length;
    }
    return true;
}

// The marker file's text; nothing when it cannot be read as UTF-8 text.
std::optional<std::string> markerText(const Path& file) {
    try {
        Bytes bytes = Files::read(file);
        if (!isUtf8(bytes)) return std::nullopt;
        return textOf(bytes);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

// The package read with its moved source files followed, so that what is written back carries
// their new paths too.
Project readLocated(const Path& package) {
    Project project = ProjectPackage::read(package);
    SourceFinder::find(project);
    return project;
}

}  // namespace

void addFiles(const std::vector<std::string>& arguments, std::size_t option) {
    const Path package = arguments.at(option + 1);
    Project project = readLocated(package);
    const Project previous = project;
    std::vector<Path> paths;
    for (std::size_t i = option + 2; i < arguments.size() && !isOption(arguments[i]); ++i) {
        paths.push_back(fileAt(arguments[i]));
    }
    const auto measured = Intake::lengths(Intake::videos(paths));
    std::vector<Path> files;
    for (const auto& file : measured) files.push_back(file.url);
    ProjectIntake::add(project, measured, Intake::groupName(files), Source::Kind::file, 600);
    SourceFinder::find(project);  // bookmarks for the new sources
    ProjectPackage::write(project, package, &previous);
    std::cout << "added " << measured.size() << " files; " << project.clips.size() << " clips in all\n";
}

void addStream(const std::vector<std::string>& arguments, std::size_t option) {
    const Path package = arguments.at(option + 1);
    const Path video = fileAt(arguments.at(option + 2));
    Project project = readLocated(package);
    const Project previous = project;
    const auto measured = Intake::lengths({video});
    if (measured.empty()) throw HeadlessError(Files::lastComponent(video) + " could not be read.");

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
        markers = markerText(*markerFile);
    }
    const Uuid id = ProjectIntake::addStream(project, video, measured.front().length, markersName, markers,
                                             std::nullopt, ClipReach{});
    SourceFinder::find(project);  // a bookmark for the new source
    ProjectPackage::write(project, package, &previous);
    const auto clips = std::ranges::count(project.clips, id, &Clip::source);
    std::cout << "added " << Files::lastComponent(video) << ": " << clips << " clips from "
              << markersName.value_or("no markers") << '\n';
}

}  // namespace tarvi::HeadlessFootage
