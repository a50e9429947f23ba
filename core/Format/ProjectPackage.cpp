#include "core/Format/ProjectPackage.h"

#include <system_error>

#include "core/Format/ProjectJson.h"
#include "core/Format/TranscriptJson.h"
#include "platform/json/Json.h"
#include "platform/system/OwnFolders.h"

namespace tarvi::ProjectPackage {

namespace {

const Path projectFile = "project.json";
const Path transcriptsFolder = "transcripts";

Path transcriptFile(const Path& package, const Uuid& source) {
    return package / transcriptsFolder / (source.text() + ".json");
}

// Both files are written the same way: pretty, with sorted keys.
void writeJson(const Path& file, const json::Value& value) {
    Files::writeAtomically(file, json::dump(value, json::Style::pretty));
}

void removeFile(const Path& file) {
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error) throw FileError(file.string(), "removed", error.value());
}

}  // namespace

void removeLeftovers(const Path& package) {
    Files::removeLeftoverTemporaries(package);
    // Through a link out of the package the sweep would delete in a folder of the sender's choosing.
    if (OwnFolders::isOwn(package, transcriptsFolder)) Files::removeLeftoverTemporaries(package / transcriptsFolder);
}

Project read(const Path& package) {
    try {
        const auto document = json::parse(Files::read(package / projectFile));
        const json::Reader root(document);
        // The format is looked at first, so that a newer file is reported as such even when the
        // rest of it would not decode.
        if (root["format"].integer() > Project::currentFormat) throw ProjectError(ProjectError::Kind::newer, package);
        Project project = decodeProject(root);
        for (const auto& source : project.sources) {
            const Path file = transcriptFile(package, source.id);
            if (!Files::exists(file)) continue;
            const auto transcript = json::parse(Files::read(file));
            project.transcripts.insert_or_assign(source.id, decodeTranscript(json::Reader(transcript)));
        }
        return project;
    } catch (const ProjectError&) {
        throw;
    } catch (const std::exception&) {
        // The cause is not kept: whatever failed, the package as a whole cannot be opened.
        throw ProjectError(ProjectError::Kind::damaged, package);
    }
}

void write(const Project& project, const Path& package, const Project* previous) {
    Files::makeFolders(package);
    removeLeftovers(package);
    if (!previous || !project.sameButTranscripts(*previous)) writeJson(package / projectFile, encode(project));

    for (const auto& [source, transcript] : project.transcripts) {
        if (previous) {
            const auto before = previous->transcripts.find(source);
            if (before != previous->transcripts.end() && before->second == transcript) continue;
        }
        OwnFolders::made(package, transcriptsFolder);
        writeJson(transcriptFile(package, source), encode(*transcript));
    }

    if (previous) {
        for (const auto& [source, transcript] : previous->transcripts)
            if (!project.transcripts.contains(source)) {
                OwnFolders::made(package, transcriptsFolder);
                removeFile(transcriptFile(package, source));
            }
    }
}

void create(const Path& package) {
    if (Files::exists(package)) throw ProjectError(ProjectError::Kind::exists, package);
    write(Project{}, package);
}

}  // namespace tarvi::ProjectPackage
