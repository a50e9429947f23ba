/*
 * Builds synthetic projects in memory for benchmarks to work on. makeProject fills one from a set
 * of counts: sources with their transcripts first, then clips on those sources, then videos whose
 * cuts copy the clips' spans, each stage indexing into the one before. The long-text project
 * starts as a smaller one of these and has some texts and one cut list swapped for huge ones. Both
 * are kept in function statics, so callers share one constant object, while the history is built
 * anew on each call from a copy.
 */
#include "bench/support/LargeProject.h"

#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tarvi::bench {

namespace {

// How many of each a project is made of.
struct Counts {
    int sources = 200;
    int clips = 2000;
    int linesPerSource = 300;
    int videos = 50;
    int cutsPerVideo = 12;
};

std::string words(std::mt19937& random, int count) {
    static const char* const vocabulary[] = {"okay", "so",    "this",  "is",     "the",   "moment", "where",
                                             "we",   "finally", "jump", "across", "gap",   "and",    "nobody",
                                             "saw",  "it",    "coming", "chat",  "look",  "at",     "that"};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(vocabulary) - 1);
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ' ';
        text += vocabulary[pick(random)];
    }
    return text;
}

// Needs at least two cuts and ten transcript lines, as it indexes both without checking. Every
// third cut gets a shot, so 12 cuts give four, at 0, 3, 6 and 9.
Look makeLook(std::mt19937& random, const std::vector<Cut>& cuts, const Transcript& said) {
    Look look;
    for (std::size_t i = 0; i < cuts.size(); i += 3)
        look.shots.push_back(Shot{.source = cuts[i].source, .at = cuts[i].start, .layout = Shot::Layout::face,
                                  .zoom = 1.2, .move = "push"});
    look.captions.style = CaptionStyle{.base = "bold", .size = 90};
    for (std::size_t i = 0; i < 10; ++i)
        look.captions.lines.push_back(CaptionLine{.line = said.lines[i].id, .big = true, .stress = {{0, 2}}});
    look.overlays.push_back(Overlay{.playbook = "lower-third", .version = 3, .source = cuts[0].source,
                                    .at = cuts[0].start, .length = 4, .values = {{{"title", words(random, 3)}}},
                                    .move = Move{.to = Placement{.scale = 1.2}}});
    look.sounds.push_back(SoundCue{.file = "media/whoosh.wav", .source = cuts[1].source, .at = cuts[1].start});
    look.music.push_back(SoundCue{.file = "/music/track.m4a", .source = cuts[0].source, .at = cuts[0].start,
                                  .volume = 0.3, .skip = 12});
    look.mix = Mix{.music = 0.8, .duck = 0.35};
    return look;
}

Project makeProject(const Counts& counts) {
    // The fixed seed repeats the same words on every run with the same standard library. All texts
    // draw from this one generator, so adding or moving a draw changes every text after it.
    std::mt19937 random(7);
    Project project;
    project.groups.push_back(SourceGroup{.name = "Streams"});
    for (int s = 0; s < counts.sources; ++s) {
        Source source{.group = project.groups[0].id,
                      .path = "/home/me/Videos/stream " + std::to_string(s) + ".mkv",
                      .bookmark = Bytes(64, 7),
                      .kind = Source::Kind::stream,
                      .length = 3600,
                      .note = "a long night of climbing",
                      .stream = Source::Stream{.markersName = "markers.csv", .markers = std::string(2000, 'm')},
                      .framing = Framing{}};
        Transcript transcript;
        // Lines begin every 10 s and last 8.5 s, so the last of 300 ends at 2998.5 s, inside the
        // source's 3600.
        for (int l = 0; l < counts.linesPerSource; ++l)
            transcript.lines.push_back(Line{.start = l * 10.0, .end = l * 10.0 + 8.5, .text = words(random, 12)});
        transcript.notes.push_back(Note{.start = 5, .end = 9, .text = "quiet stretch"});
        // Filed under the source's id before the source is moved away on the next line.
        project.transcripts.emplace(source.id, std::move(transcript));
        project.sources.push_back(std::move(source));
    }
    for (int c = 0; c < counts.clips; ++c) {
        // Clips go round the sources in turn: with 200 sources, clips 0, 200 and 400 all lie on
        // source 0, and 2,000 clips make ten for each.
        const auto& source = project.sources[static_cast<std::size_t>(c % counts.sources)];
        // Starts move on by 1.5 s per clip, so neighbours in the list differ in both source and
        // time. The last of 2,000 runs from 2998.5 to 3038.5 s, still inside its source.
        Clip clip{.number = c + 1, .source = source.id, .start = c * 1.5, .end = c * 1.5 + 40, .marks = {c * 1.5 + 3}};
        // Even clips carry a summary and a record of the run. Clip 0 has to be among them, because
        // makeLongTextProject writes into its summary without checking that there is one.
        if (c % 2 == 0) {
            clip.summary = Clip::Summary{.title = words(random, 6), .summary = words(random, 40), .energy = "hype"};
            clip.ran(KitId::describeClips, Run{.at = Date{800000000}, .by = Run::By::app, .with = "some/model"});
        }
        if (c % 7 == 0) clip.rating = 1;
        project.clips.push_back(std::move(clip));
    }
    // Clips are numbered from 1, so the count is also the highest number in use; lastVideo follows
    // the same rule.
    project.lastClip = counts.clips;
    for (int v = 0; v < counts.videos; ++v) {
        Video video{.number = v + 1, .title = words(random, 4), .aspect = Video::Aspect::vertical};
        for (int c = 0; c < counts.cutsPerVideo; ++c) {
            // Each video takes the next run of clips: video 1 has clips 12 to 23. Fifty videos use
            // 600 of the 2,000; the remainder wraps round when the counts ask for more cuts than
            // there are clips.
            const auto& clip = project.clips[static_cast<std::size_t>((v * counts.cutsPerVideo + c) % counts.clips)];
            video.cuts.push_back(Cut{.source = clip.source, .start = clip.start, .end = clip.end, .role = "build"});
        }
        // Comes after the cuts are filled in, since the look places its shots, overlay and sounds
        // on them and takes its caption lines from the first cut's transcript.
        video.look = makeLook(random, video.cuts, *project.transcripts.at(video.cuts[0].source));
        project.videos.push_back(std::move(video));
    }
    project.lastVideo = counts.videos;
    project.styles = {CaptionStyle::bold().over(CaptionStyle::pop())};
    return project;
}

// 600 KB of text in several scripts, as long texts pasted from elsewhere are: most characters
// take two to four bytes.
std::string longText(std::string_view first) {
    static constexpr std::string_view pieces[] = {"Ça grimpe encore, ", "ласточка над обрывом, ", "我们终于跳过去了，",
                                                  "τίποτα δεν φαίνεται ", "🧗 ", "ünd dann? "};
    std::string text(first);
    text += ' ';
    // Counts bytes, not characters, and adds whole pieces, so the text ends a little past 600,000
    // without splitting a character.
    for (std::size_t i = 0; text.size() < 600'000; ++i) text += pieces[i % std::size(pieces)];
    return text;
}

// A project of a few sources whose 3 MB of text are in five long texts: a transcript line, a
// clip's summary, a bookmark's note, a video's title and an overlay's value on the first sources,
// clips and videos; and 10,000 cuts in the first video.
Project makeLongTextProject() {
    // The 12 cuts per video stay at their default, and 60 lines per source are enough for the ten
    // that makeLook captions.
    Project project = makeProject(Counts{.sources = 10, .clips = 100, .linesPerSource = 60, .videos = 5});
    const Uuid first = project.sources[0].id;
    auto& said = project.transcripts.at(first).edit();
    // Only the text changes, so the line keeps its id and the caption that the first video's look
    // has on it still points to it.
    said.lines[1].text = longText("said");
    project.clips[0].summary->summary = longText("summary");
    project.bookmarks.push_back(Bookmark{.number = 1, .source = first, .at = 12, .note = longText("note")});
    project.lastBookmark = 1;
    project.videos[1].title = longText("title");
    project.videos[0].look->overlays[0].values = {{{"title", longText("overlay")}}};
    Video& longest = project.videos[0];
    // A copy, because the cuts it is taken from are cleared before it is repeated.
    const std::vector<Cut> pattern = longest.cuts;
    longest.cuts.clear();
    for (std::size_t c = 0; c < 10'000; ++c) {
        Cut cut = pattern[c % pattern.size()];
        // Cut 12 repeats the span of cut 0, so without a new id the copies would share one.
        cut.id = Uuid::random();
        longest.cuts.push_back(std::move(cut));
    }
    return project;
}

}  // namespace

const Project& largeProject() {
    static const Project project = makeProject(Counts{});
    return project;
}

const Project& longTextProject() {
    static const Project project = makeLongTextProject();
    return project;
}

History fullHistory() {
    Project project = largeProject();
    History history;
    for (std::size_t i = 0; i < History::most; ++i) {
        // Each step edits a different clip, so every recorded pair differs although the new name
        // is the same; the project must hold at least History::most clips.
        Project next = project;
        next.clips[i].name = "Renamed";
        history.record("Rename", project, next);
        // This step's result becomes the next step's starting point, which makes the steps one
        // unbroken chain.
        project = std::move(next);
    }
    return history;
}

}  // namespace tarvi::bench
