// The editing rules of Project: new videos, quiet stretches, duplicates and lane mute snapshots.

#include <algorithm>
#include <string_view>

#include "core/Format/Project.h"

namespace tarvi {

namespace {

// One letter per part limits a number to 26 lettered videos; after that `freePart` gives nothing
// and `duplicate` fails.
constexpr std::string_view partLetters = "abcdefghijklmnopqrstuvwxyz";

// The first part letter no video of the number uses yet.
std::optional<std::string> freePart(const std::vector<Video>& videos, std::int64_t number) {
    for (const char letter : partLetters) {
        const std::string part(1, letter);
        const bool used = std::any_of(videos.begin(), videos.end(), [&](const Video& video) {
            return video.number == number && video.part == part;
        });
        if (!used) return part;
    }
    return std::nullopt;
}

// Returns a reference, so the case without a look or mix needs a static empty value that outlives
// the call.
const std::optional<std::vector<Monitoring::Lane>>& mutedLanes(const Video& video) {
    static const std::optional<std::vector<Monitoring::Lane>> none;
    return video.look && video.look->mix ? video.look->mix->muted : none;
}

}  // namespace

// The number comes from the counter, not from the list, so removing a video does not free its
// number here. The result is a copy: changing it does not change the project.
Video Project::newVideo(std::string title, Video::Aspect aspect) {
    ++lastVideo;
    videos.push_back(Video{.number = lastVideo, .title = std::move(title), .aspect = aspect});
    return videos.back();
}

std::vector<TimeRange> Project::quiet(const Uuid& source, TimeRange range, double least) const {
    std::vector<const Line*> spoken;
    if (const auto found = transcripts.find(source); found != transcripts.end()) {
        for (const auto& line : found->second->lines)
            if (line.gone != true && line.end > range.lower && line.start < range.upper) spoken.push_back(&line);
    }
    std::stable_sort(spoken.begin(), spoken.end(),
                     [](const Line* left, const Line* right) { return left->start < right->start; });

    std::vector<TimeRange> stretches;
    double position = range.lower;
    for (const Line* line : spoken) {
        if (line->start - position >= least) stretches.push_back({position, line->start});
        // A line may end inside an earlier, longer one; without the maximum the position would
        // step back and report spoken time as quiet.
        position = std::max(position, line->end);
    }
    if (range.upper - position >= least) stretches.push_back({position, range.upper});
    return stretches;
}

std::optional<Video> Project::duplicate(Uuid id) {
    const auto original =
        std::find_if(videos.begin(), videos.end(), [&](const Video& video) { return video.id == id; });
    if (original == videos.end()) return std::nullopt;
    // Found before anything changes, so a failure leaves the project as it was.
    auto part = freePart(videos, original->number);
    if (!part) return std::nullopt;

    // A separate value, because the insert below may move the videos in memory and `original` must
    // not be read after it.
    Video copy = *original;
    copy.id = Uuid::random();
    copy.part = std::move(part);
    copy.title += " copy";
    for (auto& cut : copy.cuts) cut.id = Uuid::random();
    videos.insert(std::next(original), copy);
    return copy;
}

Mutes Project::mutes() const {
    Mutes snapshot;
    for (const auto& video : videos) {
        snapshot.seen.insert(video.id);
        // An empty list still gets a row, which keeps it distinct from having no list at all.
        if (const auto& lanes = mutedLanes(video)) snapshot.rows.emplace(video.id, *lanes);
    }
    return snapshot;
}

void Project::keep(const Mutes& snapshot) {
    for (auto& video : videos) {
        if (!snapshot.seen.contains(video.id)) continue;
        // Stays absent for a video that was seen without a list, so a list it has gained since is
        // cleared.
        std::optional<std::vector<Monitoring::Lane>> wanted;
        if (const auto row = snapshot.rows.find(video.id); row != snapshot.rows.end()) wanted = row->second;
        // Also keeps a video without a look or mix from being given empty ones just to hold an
        // absent list.
        if (wanted == mutedLanes(video)) continue;
        Look& look = video.look ? *video.look : video.look.emplace();
        Mix& mix = look.mix ? *look.mix : look.mix.emplace();
        mix.muted = std::move(wanted);
    }
}

}  // namespace tarvi
