#pragma once

#include <string_view>

#include "core/Format/Project.h"
#include "core/Format/ProjectError.h"
#include "platform/system/Files.h"

namespace tarvi::ProjectPackage {

// A project lives in a folder with this extension: "project.json" holds the project without its
// transcripts, and "transcripts/<SOURCE-ID>.json" one transcript per source. Other entries of the
// folder (undo history, activity log, caches, media, playbooks) belong to others and are never
// touched here.
inline constexpr std::string_view fileExtension = "tvproj";

// The project with its transcripts. Every failure is ProjectError::Kind::damaged, except a
// "format" above Project::currentFormat, which is ::newer even when the rest would not decode.
// Transcript files named for no source are not read.
Project read(const Path& package);

// Writes what changed since previous, the project last written into the same folder: "project.json"
// when any field but the transcripts differs, and one file per transcript that is new or differs.
// Without previous everything is written. Transcript files of transcripts that were in previous and
// are gone from the map now are deleted, so that they do not come back on the next read. Throws
// the file or coding error unchanged; each file is replaced atomically, but a failure part-way
// leaves the files written before it. Two writes into one package must not overlap. Temporary
// files that earlier writers left when they were killed are removed first. A transcripts folder
// that leads out of the package (OwnFolders) is neither written nor swept: a write that needs it
// throws UserError.
void write(const Project& project, const Path& package, const Project* previous = nullptr);

// Removes the hidden temporary files (".NAME.<id>.tmp") that writers killed mid-write left in the
// package and its transcripts folder, when that is the package's own; one that a running writer
// still owns is kept.
void removeLeftovers(const Path& package);

// Writes an empty project into a new folder: "project.json" only. Throws ProjectError::Kind::exists
// when anything is at the path, before touching the disk.
void create(const Path& package);

}  // namespace tarvi::ProjectPackage
