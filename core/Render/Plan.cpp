/*
 * Resolves a video and its project into a plan: overlays, layout shots and generated cuts each get
 * their playbook's book while the plan is built, so the time lookups at the end only search lists
 * that are ready. What has no video time or no book is skipped without a report. placeOverlays
 * does the placing for callers with their own finder, and placedOverlays feeds it from Playbooks
 * for the plan itself. Overlays, generated pieces and cues hold over a half-open span, while a
 * shot is chosen by its start alone.
 */
#include "core/Render/Plan.h"

#include <algorithm>

#include "core/Playbooks/Playbooks.h"
#include "core/Render/VideoTime.h"
#include "platform/text/NumberText.h"

namespace tarvi {
namespace {

// An overlay shows for at least this long.
constexpr double kShortestOverlay = 0.1;

// A shot starting this little after t already holds at t, against rounding in time arithmetic.
constexpr double kShotLead = 0.0005;

// The pointer goes into the vector itself and lasts only while that is left unchanged. With spans
// 0 to 2 and 2 to 4, t = 2 finds the second, because an end does not belong to its span.
template <typename Item>
const Item* firstAlive(const std::vector<Item>& items, double t) {
    const auto found =
        std::find_if(items.begin(), items.end(), [t](const Item& item) { return item.start <= t && t < item.end; });
    return found == items.end() ? nullptr : &*found;
}

std::vector<PlacedOverlay> placedOverlays(const Video& video, const std::optional<Path>& package) {
    // One slot serves every lookup, so each call overwrites the book the last pointer led to. That
    // holds because placeOverlays is done with a book before it asks for the next.
    std::optional<Book> found;
    return placeOverlays(video, [&](const std::string& id, std::int64_t version) -> const Book* {
        found = Playbooks::book(id, version, package);
        return found ? &*found : nullptr;
    });
}

// A cut that plays source time 5 to 8 and starts at video time 10 is placed from 10 to 13, while
// its overlay keeps the source side: at 5, length 3.
std::vector<PlacedOverlay> generatedPieces(const Video& video, const std::optional<Path>& package) {
    std::vector<PlacedOverlay> placed;
    const auto starts = VideoTime::starts(video.cuts);
    for (std::size_t i = 0; i < video.cuts.size(); ++i) {
        const Cut& cut = video.cuts[i];
        if (!cut.generator) continue;
        const Generator& generator = *cut.generator;
        auto book = Playbooks::book(generator.playbook, generator.version, package);
        if (!book) continue;
        const double length = cut.end - cut.start;
        // The values must be read before the book is moved into the placement below.
        PlaybookValues values = book->values(generator.values);
        placed.emplace_back(starts[i], starts[i] + length,
                            Overlay{.playbook = generator.playbook,
                                    .version = generator.version,
                                    .source = cut.source,
                                    .at = cut.start,
                                    .length = length},
                            std::move(*book), std::move(values));
    }
    return placed;
}

std::map<std::string, Book> layoutBooks(const Video& video, const std::optional<Path>& package) {
    std::map<std::string, Book> layouts;
    if (!video.look) return layouts;
    for (const Shot& shot : video.look->shots) {
        // The first book found settles the version for its id. A shot whose lookup fails adds
        // nothing, so a later shot naming the same playbook with another version can still supply
        // it.
        if (!shot.playbook || layouts.contains(*shot.playbook)) continue;
        if (auto book = Playbooks::book(*shot.playbook, shot.version, package))
            layouts.emplace(*shot.playbook, std::move(*book));
    }
    return layouts;
}

}  // namespace

std::vector<PlacedOverlay> placeOverlays(const Video& video, const BookFinder& find) {
    std::vector<PlacedOverlay> placed;
    if (!video.look) return placed;
    const double length = video.length();
    for (const Overlay& overlay : video.look->overlays) {
        const auto t = VideoTime::onVideo(overlay.source, overlay.at, video.cuts);
        if (!t) continue;
        const Book* book = find(overlay.playbook, overlay.version);
        if (!book) continue;
        PlaybookValues values = book->values(overlay.values);
        // The video's end wins over the shortest length: in a 10 s video an overlay of length 0 at
        // 5 ends at 5.1, but one at 9.95 ends at 10.
        placed.emplace_back(*t, std::min(*t + std::max(overlay.length, kShortestOverlay), length), overlay, *book,
                            std::move(values));
    }
    return placed;
}

graphics::Size frameSize(Video::Aspect aspect) {
    switch (aspect) {
        case Video::Aspect::vertical: return {1080, 1920};
        case Video::Aspect::horizontal: return {1920, 1080};
        case Video::Aspect::square: return {1080, 1080};
        case Video::Aspect::portrait: return {1080, 1350};
    }
    return {1080, 1920};
}

bool Plan::readsAlike(const Project& a, const Project& b) {
    // When the constructor starts to read another part of the project, that part must be compared
    // here too, or two projects that give different plans would count as alike.
    return a.sources == b.sources && a.captionStyle == b.captionStyle && a.styles == b.styles &&
           a.transcripts == b.transcripts;
}

// Inside the constructor `project` is the parameter and hides the member of the same name, which
// holds the package path.
Plan::Plan(const Video& video, const Project& project, std::string fonts, const std::optional<Path>& package)
    : frame(frameSize(video.aspect)),
      shots(PlacedShot::place(video.look ? video.look->shots : std::vector<Shot>{}, video.cuts)),
      style(project.captionStyleFor(video)),
      fonts(std::move(fonts)),
      project(package),
      overlays(placedOverlays(video, package)),
      layouts(layoutBooks(video, package)),
      generated(generatedPieces(video, package)) {
    // A video without a look shows its captions.
    if (!video.look || video.look->captions.on) {
        cues = CaptionCue::cues(video, project);
        // Hidden cues must go here: cue() takes the first one alive, so a hidden cue would
        // otherwise mask a shown one that overlaps it.
        std::erase_if(cues, [](const CaptionCue& cue) { return cue.hidden; });
    }
    for (const Source& source : project.sources) {
        framings.try_emplace(source.id, source.framing.value_or(Framing()));
        sources.try_emplace(source.id, source.url());
    }
    for (const CaptionStyle& preset : project.captionPresets())
        if (preset.id && !presets.contains(*preset.id)) presets.emplace(*preset.id, project.preset(preset.id, 0));
}

const PlacedShot* Plan::shot(double t) const {
    if (shots.empty()) return nullptr;
    // Going backwards over the sorted shots makes the first hit the latest start. With shots at 0
    // and 2, t = 1.9996 already gives the second, and t past the last end still gives the last.
    for (auto it = shots.rbegin(); it != shots.rend(); ++it)
        if (it->start <= t + kShotLead) return &*it;
    return &shots.front();
}

const PlacedOverlay* Plan::generatedAt(double t) const { return firstAlive(generated, t); }

const CaptionCue* Plan::cue(double t) const { return firstAlive(cues, t); }

PlaybookValues Plan::values(const Shot& shot, const Book& book, const Framing& framing) {
    // Later writes win: with a declared split, a framing split of 0.4 gives way to a shot split of
    // 0.6, and that to a "split" among the shot's own values.
    PlaybookValues values = book.values(std::nullopt);
    if (book.playbook.params && book.playbook.params->contains("split"))
        values["split"] = NumberText::shortest(shot.split.value_or(framing.split));
    if (shot.values)
        for (const auto& [name, value] : *shot.values) values[name] = value;
    return values;
}

}  // namespace tarvi
