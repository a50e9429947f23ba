#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Format/Cut.h"
#include "core/Format/Mix.h"
#include "core/Format/SoundCue.h"
#include "core/Playbooks/PlacedOverlay.h"
#include "core/Render/CaptionCue.h"
#include "core/Render/Plan.h"
#include "platform/media/AudioMix.h"
#include "platform/media/Composition.h"
#include "platform/media/PcmReader.h"

// The tracks the sound mix adds for music, sound effects and playbook sound layers: each sound
// placed on the video, its file resolved and read, its span inserted on a track of its own, and
// its volume ramps: steady for effects and layer sounds; for music a fade in, a fade out and,
// when the mix asks for it, a dip under speech.
namespace tarvi::SoundCues {

// A cue with the video time at which it starts.
struct Placed {
    SoundCue cue;
    double at = 0;
};

// A sound layer of a placed playbook, with its path text filled in from the placement's values.
// The pointers are into the plan the sounds were collected from, which must outlive them.
struct LayerSound {
    const PlacedOverlay* placed = nullptr;
    const PlaybookLayer* layer = nullptr;
    std::string text;
};

// What every added track works from.
struct Context {
    Composition& composition;
    const Plan& plan;
    const Mix& mix;
    double length = 0;  // the video's length
    std::vector<TimeSpan> speech;
};

// The cues whose moment some cut plays, at their video times, in stored order.
std::vector<Placed> place(const std::vector<SoundCue>& cues, const std::vector<Cut>& cuts);

// The sound layers of the plan's placed playbooks, overlay by overlay, layers in playbook order;
// playbook-made cuts carry none.
std::vector<LayerSound> layerSounds(const Plan& plan);

// The stretches during which captions show: cues closer than 0.5 s form one span.
std::vector<TimeSpan> speech(const std::vector<CaptionCue>& cues);

// The share of its level music keeps at video time x: `duck` inside speech, rising linearly to
// full over 0.25 s on either side; 1 without a duck level or speech.
double dip(double x, const std::vector<TimeSpan>& speech, std::optional<double> duck);

// Each adds the cue's track and answers its ramps; nothing when the sound is left out (a path
// that does not resolve, a file not here or unreadable, a span of 0.05 s or less).
std::optional<AudioMixInputParameters> addMusic(const Placed& placed, const Context& context);
std::optional<AudioMixInputParameters> addEffect(const Placed& placed, const Context& context);
// A layer sound comes on with its layer and plays from the layer's `start` into its file: to the
// file's end when 4 s or less are left, else only while its overlay shows (0.1 s at least).
std::optional<AudioMixInputParameters> addLayerSound(const LayerSound& sound, const Context& context);

}  // namespace tarvi::SoundCues
