/*
 * Turns music cues, effect cues and playbook sound layers into sound tracks of a composition, each
 * with its volume ramps. One step collects the sounds that have a place in the video; each is then
 * taken alone through the same path: its file is resolved and read, its length cut to what video
 * and file can hold, its span inserted and its level set. A sound that drops out on the way gives
 * an empty result and adds no track. The speech spans must be in the context before music is
 * added, because its envelope reads them.
 */
#include "core/Render/SoundCues.h"

#include <algorithm>

#include "core/Playbooks/Library.h"
#include "core/Playbooks/Stage.h"
#include "core/Playbooks/StageContext.h"
#include "core/Render/SoundMix.h"
#include "core/Render/VideoTime.h"
#include "platform/media/Asset.h"

namespace tarvi::SoundCues {

namespace {

constexpr double kShortestSpan = 0.05;
constexpr double kMusicVolume = 0.35;
constexpr double kEffectVolume = 0.7;
constexpr double kLayerVolume = 1.0;
constexpr double kLongLayerSound = 4.0;
// Larger than kShortestSpan, so a long layer sound cut down to this minimum is still long enough
// for addSpan.
constexpr double kShortestLongLayerCut = 0.1;
// Music gain is sampled at this spacing and runs straight between samples, so a fade-in of 0.3 s
// is drawn as three ramps.
constexpr double kEnvelopeStep = 0.1;
constexpr double kEnvelopeGuard = 0.0001;
constexpr double kSpeechGap = 0.5;
constexpr double kDipReach = 0.25;

// A sound file's first sound track: where it starts and how long it lasts, in seconds.
struct SoundFile {
    Path file;
    double start = 0;
    double duration = 0;
};

std::optional<SoundFile> load(const std::string& text, const Plan& plan, const Book* book = nullptr) {
    const auto file = SoundMix::resolve(text, plan, book);
    // A file still in the cloud is asked for and heard in a later build, once it has arrived.
    if (!file || !Library::ask(*file)) return std::nullopt;
    try {
        const Asset asset = Asset::load(*file);
        if (!asset.sound) return std::nullopt;
        // When the track reports no positive length, what the file holds after the track's start
        // is used: a 10 s file whose sound starts at 0.5 gives 9.5 s.
        const double duration = asset.sound->duration > 0 ? asset.sound->duration : asset.duration - asset.sound->start;
        return SoundFile{*file, asset.sound->start, duration};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A new track holding `d` seconds of the file from offset `o`, at video time `a`. A span that
// begins before the file does (a negative skip or layer start) is not in the file to be inserted.
std::optional<AudioMixInputParameters> addSpan(const Context& context, const SoundFile& sound, double a, double o, double d) {
    // The negated comparisons also refuse a length or offset that is not a number. Testing before
    // addTrack means a refused sound leaves no empty track behind.
    if (!(d > kShortestSpan) || a < 0 || !(o >= 0)) return std::nullopt;
    const int track = context.composition.addTrack(TrackKind::sound);
    context.composition.insert(track, sound.file, ticksOf(sound.start + o), ticksOf(d), ticksOf(a));
    return AudioMixInputParameters{.trackId = track, .ramps = {}};
}

void ramp(AudioMixInputParameters& parameters, float from, float to, double start, double end) {
    // The length is the difference of the two tick values, not the ticks of the difference, so a
    // ramp ends on the very tick where the next one begins.
    if (end - start > SoundMix::shortestRamp) parameters.setVolumeRamp(from, to, {ticksOf(start), ticksOf(end) - ticksOf(start)});
}

// The whole video at one level: before the span, after it, then over it.
void steady(AudioMixInputParameters& parameters, float level, double a, double end, double length) {
    ramp(parameters, level, level, 0, a);
    ramp(parameters, level, level, end, std::max(length, end));
    ramp(parameters, level, level, a, end);
}

}  // namespace

std::vector<Placed> place(const std::vector<SoundCue>& cues, const std::vector<Cut>& cuts) {
    std::vector<Placed> placed;
    for (const auto& cue : cues)
        if (auto t = VideoTime::onVideo(cue.source, cue.at, cuts)) placed.push_back({cue, *t});
    return placed;
}

std::vector<LayerSound> layerSounds(const Plan& plan) {
    std::vector<LayerSound> sounds;
    for (const auto& placed : plan.overlays)
        for (const auto& layer : placed.book.playbook.layers)
            if (auto text = Stage::value(layer.sound, placed)) sounds.push_back({&placed, &layer, std::move(*text)});
    return sounds;
}

std::vector<TimeSpan> speech(const std::vector<CaptionCue>& cues) {
    std::vector<TimeSpan> spans;
    for (const auto& cue : cues) {
        // Cues are expected in order of start: only the last span is compared, and merging moves
        // its end but not its start. Cues at 1–2 and 2.3–3 become one span 1–3, while a gap of
        // exactly 0.5 s opens a new span.
        if (!spans.empty() && cue.start - spans.back().end < kSpeechGap)
            spans.back().end = std::max(spans.back().end, cue.end);
        else
            spans.push_back({cue.start, cue.end});
    }
    return spans;
}

double dip(double x, const std::vector<TimeSpan>& speech, std::optional<double> duck) {
    if (!duck || speech.empty()) return 1;
    double nearest = std::numeric_limits<double>::infinity();
    for (const auto& span : speech) {
        const double distance = x < span.start ? span.start - x : (x > span.end ? x - span.end : 0);
        nearest = std::min(nearest, distance);
    }
    // With a duck of 0.2 and speech 0.125 s away, the share is 0.2 + 0.8 × 0.5 = 0.6.
    return nearest < kDipReach ? *duck + (1 - *duck) * (nearest / kDipReach) : 1;
}

std::optional<AudioMixInputParameters> addMusic(const Placed& placed, const Context& context) {
    const auto sound = load(placed.cue.file, context.plan);
    if (!sound) return std::nullopt;
    const double a = placed.at;
    const double skip = placed.cue.skip.value_or(0);
    // The span ends with the video, the file or the cue's own length, whichever comes first. Music
    // at 5 s in a 20 s video, skipping 10 s of a 60 s file, gets min(15, 50) = 15 s.
    double d = std::min(context.length - a, sound->duration - skip);
    if (placed.cue.length) d = std::min(d, *placed.cue.length);
    auto parameters = addSpan(context, *sound, a, skip, d);
    if (!parameters) return std::nullopt;
    const double end = a + d;
    const double base = context.mix.music.value_or(1.0) * placed.cue.volume.value_or(kMusicVolume);
    // Silent before and after the span; the envelope shapes the span itself.
    ramp(*parameters, 0, 0, 0, a);
    ramp(*parameters, 0, 0, end, std::max(context.length, end));
    // Short spans get shorter fades: 1 s of music fades in over 0.25 s and out over 0.33 s.
    // Together they take at most 7/12 of the span, so they never overlap, and addSpan has already
    // refused a span short enough to make either divisor below zero or nearly so.
    const double fadeIn = std::min(0.25 * d, 0.3);
    const double fadeOut = std::min(d / 3, 1.5);
    const auto gain = [&](double x) {
        const double shape = std::max(0.0, std::min({1.0, (x - a) / fadeIn, (end - x) / fadeOut}));
        return static_cast<float>(base) * static_cast<float>(shape * dip(x, context.speech, context.mix.duck));
    };
    for (double t = a;;) {
        const double n = std::min(t + kEnvelopeStep, end);
        ramp(*parameters, gain(t), gain(n), t, n);
        t = n;
        // Repeated addition of the step can land a hair before the end; the guard stops there
        // instead of adding one more sliver.
        if (n >= end - kEnvelopeGuard) break;
    }
    return parameters;
}

std::optional<AudioMixInputParameters> addEffect(const Placed& placed, const Context& context) {
    const auto sound = load(placed.cue.file, context.plan);
    if (!sound) return std::nullopt;
    const double a = placed.at;
    const double d = std::min(context.length - a, sound->duration);
    auto parameters = addSpan(context, *sound, a, 0, d);
    if (!parameters) return std::nullopt;
    const auto level = static_cast<float>(context.mix.sounds.value_or(1.0) * placed.cue.volume.value_or(kEffectVolume));
    steady(*parameters, level, a, a + d, context.length);
    return parameters;
}

std::optional<AudioMixInputParameters> addLayerSound(const LayerSound& sound, const Context& context) {
    const PlacedOverlay& placed = *sound.placed;
    const auto file = load(sound.text, context.plan, &placed.book);
    if (!file) return std::nullopt;
    const double a = placed.start + Stage::layerStart(placed, *sound.layer);
    const double o = sound.layer->start.value_or(0);
    const double left = file->duration - o;
    double d = std::min(context.length - a, left);
    // An overlay showing 10–13 s whose layer starts at 11 s, with 7 s of file left, plays 2 s;
    // with 3 s left it would play all 3 and outlast the overlay. The video's end limits both
    // cases.
    if (left > kLongLayerSound) d = std::min(std::max(placed.end - a, kShortestLongLayerCut), d);
    auto parameters = addSpan(context, *file, a, o, d);
    if (!parameters) return std::nullopt;
    const auto level = static_cast<float>(context.mix.overlays.value_or(1.0) * sound.layer->volume.value_or(kLayerVolume));
    steady(*parameters, level, a, a + d, context.length);
    return parameters;
}

}  // namespace tarvi::SoundCues
