#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Format/Project.h"
#include "core/Intake/ClipReach.h"
#include "core/Intake/Intake.h"

namespace tarvi {

// The edits through which footage enters a project and clips grow around marked moments. Each
// changes the given project value (the caller's copy) and reports only its result.
namespace ProjectIntake {

// Adds one new group of the name and one source per measured file, in order; a file (not a
// stream) of at most wholeUpTo seconds also gets a clip over its whole length. The group is added
// even for an empty list. Answers the new source ids in list order.
std::vector<Uuid> add(Project& project, const std::vector<Intake::Measured>& files, const std::string& group,
                      Source::Kind kind, double wholeUpTo);

// A stream recording made ready to be added: what adding it puts into a project, worked out
// without one, so that reading its markers and making its clips can run on any thread.
struct StreamAddition {
    SourceGroup group;
    Source source;
    // The source's clips in project order, numbered from 1.
    std::vector<Clip> clips;
    // The clip numbers used, also by clips that were folded into others.
    std::int64_t numbersUsed = 0;
};

// The stream recording in a group named after the file, with its marker file (its name and whole
// text; no text, no marker record) and note, and the clips around the markers' times.
StreamAddition streamAddition(const Path& recording, double length, const std::optional<std::string>& markersName,
                              std::optional<std::string> markers, const std::optional<std::string>& note,
                              ClipReach reach);
// Puts the addition into the project, its clips numbered on from the project's last clip number.
// Answers the new source's id.
Uuid add(Project& project, StreamAddition addition);
// Both in one: adds the stream recording to the project.
Uuid addStream(Project& project, const Path& recording, double length, const std::optional<std::string>& markersName,
               std::optional<std::string> markers, const std::optional<std::string>& note, ClipReach reach);

// Makes or widens the source's clips around each time (in ascending order): a time whose window
// touches a clip widens it and folds touching clips together; any other time makes a new clip.
// Answers the ids of the clips that received a mark, each once, in no set order.
std::vector<Uuid> addClips(Project& project, std::vector<double> times, const Uuid& source, ClipReach reach);

// Replaces the source's transcript lines whose middle lies in lower ≤ middle < upper with the new
// lines, then sorts all lines by start (stable).
void replaceLines(Project& project, const Uuid& source, double lower, double upper, const std::vector<Line>& lines);
// The same on one transcript.
void replaceLines(Transcript& transcript, double lower, double upper, const std::vector<Line>& lines);

}  // namespace ProjectIntake

}  // namespace tarvi
