#include "core/Intake/ProjectIntake.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "core/Intake/Markers.h"

namespace tarvi::ProjectIntake {

namespace {

Clip newClip(Project& project, const Uuid& source, double start, double end, std::vector<double> marks) {
    Clip clip;
    clip.number = ++project.lastClip;
    clip.source = source;
    clip.start = start;
    clip.end = end;
    clip.marks = std::move(marks);
    return clip;
}

// Folds the source's touching or overlapping clips together (a gap of zero touches) and moves its
// clips, by start, behind the clips of every other source. Answers which clip absorbed which.
std::map<Uuid, Uuid> mergeTouching(Project& project, const Uuid& source) {
    std::vector<Clip> others;
    std::vector<Clip> own;
    for (Clip& clip : project.clips) (clip.source == source ? own : others).push_back(std::move(clip));
    std::ranges::stable_sort(own, {}, &Clip::start);
    std::map<Uuid, Uuid> absorbed;
    std::vector<Clip> merged;
    for (Clip& clip : own) {
        if (!merged.empty() && clip.start <= merged.back().end) {
            Clip& last = merged.back();
            last.end = std::max(last.end, clip.end);
            last.marks.insert(last.marks.end(), clip.marks.begin(), clip.marks.end());
            std::ranges::sort(last.marks);
            last.summary.reset();
            absorbed[clip.id] = last.id;
        } else {
            merged.push_back(std::move(clip));
        }
    }
    others.insert(others.end(), std::make_move_iterator(merged.begin()), std::make_move_iterator(merged.end()));
    project.clips = std::move(others);
    return absorbed;
}

void addMark(Clip& clip, double time) { clip.marks.insert(std::ranges::upper_bound(clip.marks, time), time); }

// Whether the clip at the index and the one after it are in order and apart: the second starts
// after the first ends.
bool arranged(const std::vector<Clip>& clips, std::size_t index) {
    return clips[index + 1].start > clips[index].end;
}

// Where the source's clips begin when they stand together at the end of the list, ordered by
// start and apart from each other, as merging leaves them (an empty block counts); nothing when
// they do not. Then the clip a window touches and its merging can be found without a pass over
// the whole project.
std::optional<std::size_t> arrangedBlock(const std::vector<Clip>& clips, const Uuid& source) {
    const auto first = std::ranges::find(clips, source, &Clip::source);
    const auto start = static_cast<std::size_t>(first - clips.begin());
    for (std::size_t i = start; i < clips.size(); ++i) {
        if (clips[i].source != source) return std::nullopt;
        if (i + 1 < clips.size() && clips[i + 1].source == source && !arranged(clips, i)) return std::nullopt;
    }
    return start;
}

// Marks the time on a source whose clips are arranged from `block` on, with the same outcome as
// widening the first touching clip and merging the source, or adding a new clip: answers the id
// of the clip that holds the mark. A new clip is appended; the caller checks that the block stays
// arranged.
Uuid markArranged(Project& project, std::size_t block, const Uuid& source, double time, double lo, double hi) {
    auto& clips = project.clips;
    const auto begin = clips.begin() + static_cast<std::ptrdiff_t>(block);
    // Ends rise with starts in an arranged block: the first that reaches lo is the first touching.
    const auto touching = std::partition_point(begin, clips.end(), [lo](const Clip& clip) { return clip.end < lo; });
    if (touching == clips.end() || touching->start > hi) {
        clips.push_back(newClip(project, source, lo, hi, {time}));
        return clips.back().id;
    }
    // The clip before ends below lo, so the widened clip keeps its place; it can only reach the
    // clips after it, which it absorbs, in order.
    touching->start = std::min(touching->start, lo);
    touching->end = std::max(touching->end, hi);
    addMark(*touching, time);
    auto next = touching + 1;
    for (; next != clips.end() && next->start <= touching->end; ++next) {
        touching->end = std::max(touching->end, next->end);
        const auto middle = touching->marks.insert(touching->marks.end(), next->marks.begin(), next->marks.end());
        std::inplace_merge(touching->marks.begin(), middle, touching->marks.end());
        touching->summary.reset();
    }
    const Uuid holder = touching->id;
    clips.erase(touching + 1, next);
    return holder;
}

}  // namespace

std::vector<Uuid> add(Project& project, const std::vector<Intake::Measured>& files, const std::string& group,
                      Source::Kind kind, double wholeUpTo) {
    SourceGroup newGroup;
    newGroup.name = group;
    project.groups.push_back(newGroup);
    std::vector<Uuid> ids;
    for (const Intake::Measured& file : files) {
        Source source;
        source.group = newGroup.id;
        source.path = file.url.string();
        source.kind = kind;
        source.length = file.length;
        project.sources.push_back(source);
        ids.push_back(source.id);
        if (kind == Source::Kind::file && file.length <= wholeUpTo) {
            project.clips.push_back(newClip(project, source.id, 0, file.length, {}));
        }
    }
    return ids;
}

StreamAddition streamAddition(const Path& recording, double length, const std::optional<std::string>& markersName,
                              std::optional<std::string> markers, const std::optional<std::string>& note,
                              ClipReach reach) {
    // Made in a project of its own: the clips of a new source touch no other clip.
    Project alone;
    const Uuid id = add(alone, {{recording, length}}, recording.stem().string(), Source::Kind::stream, 600).front();
    std::vector<double> times = markers ? Markers::parse(*markers) : std::vector<double>();
    Source& source = alone.sources.front();
    if (markers) source.stream = Source::Stream{markersName.value_or(""), std::move(*markers)};
    source.note = note;
    addClips(alone, std::move(times), id, reach);
    return StreamAddition{.group = std::move(alone.groups.front()),
                          .source = std::move(source),
                          .clips = std::move(alone.clips),
                          .numbersUsed = alone.lastClip};
}

Uuid add(Project& project, StreamAddition addition) {
    const Uuid id = addition.source.id;
    project.groups.push_back(std::move(addition.group));
    project.sources.push_back(std::move(addition.source));
    for (Clip& clip : addition.clips) {
        clip.number += project.lastClip;
        project.clips.push_back(std::move(clip));
    }
    project.lastClip += addition.numbersUsed;
    return id;
}

Uuid addStream(Project& project, const Path& recording, double length, const std::optional<std::string>& markersName,
               std::optional<std::string> markers, const std::optional<std::string>& note, ClipReach reach) {
    return add(project, streamAddition(recording, length, markersName, std::move(markers), note, reach));
}

std::vector<Uuid> addClips(Project& project, std::vector<double> times, const Uuid& source, ClipReach reach) {
    const Source* found = project.source(source);
    const double limit = found ? found->length : std::numeric_limits<double>::max();
    // A time that is not a number makes no window; taking it out keeps the sort well defined.
    std::erase_if(times, [](double time) { return std::isnan(time); });
    std::ranges::sort(times);
    std::set<Uuid> reported;
    auto block = arrangedBlock(project.clips, source);
    for (double time : times) {
        const double lo = std::max(time - reach.before, 0.0);
        const double hi = std::min(time + reach.after, limit);
        if (!(lo < hi)) continue;
        if (block) {
            const std::size_t from = *block;
            reported.insert(markArranged(project, from, source, time, lo, hi));
            const auto& clips = project.clips;
            if (clips.size() - from > 1 && !arranged(clips, clips.size() - 2)) block.reset();
            continue;
        }
        const auto touching = std::ranges::find_if(project.clips, [&](const Clip& clip) {
            return clip.source == source && clip.start <= hi && clip.end >= lo;
        });
        if (touching == project.clips.end()) {
            Clip clip = newClip(project, source, lo, hi, {time});
            reported.insert(clip.id);
            project.clips.push_back(std::move(clip));
            continue;
        }
        touching->start = std::min(touching->start, lo);
        touching->end = std::max(touching->end, hi);
        addMark(*touching, time);
        const Uuid widened = touching->id;
        const auto absorbed = mergeTouching(project, source);
        const auto into = absorbed.find(widened);
        reported.insert(into == absorbed.end() ? widened : into->second);
        block = arrangedBlock(project.clips, source);
    }
    return {reported.begin(), reported.end()};
}

void replaceLines(Project& project, const Uuid& source, double lower, double upper, const std::vector<Line>& lines) {
    replaceLines(project.transcripts[source].edit(), lower, upper, lines);
}

void replaceLines(Transcript& transcript, double lower, double upper, const std::vector<Line>& lines) {
    std::erase_if(transcript.lines, [&](const Line& line) {
        const double middle = (line.start + line.end) / 2;
        return lower <= middle && middle < upper;
    });
    transcript.lines.insert(transcript.lines.end(), lines.begin(), lines.end());
    std::ranges::stable_sort(transcript.lines, {}, &Line::start);
}

}  // namespace tarvi::ProjectIntake
