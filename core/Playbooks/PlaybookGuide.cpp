/*
 * Builds the long text that teaches how to write a playbook as JSON, from its top-level keys to a
 * worked example. The prose is cut into constant fragments at the places where a list of accepted
 * names belongs, and Playbook::guide() puts fragments and lists together in one fixed order. Those
 * lists are read when the guide is asked for, so a name added to one shows up by itself, while the
 * words that explain it are changed by hand here. Many fragments begin or end inside a sentence or
 * a bracket, so each must be read together with its neighbours.
 */
#include <string>
#include <vector>

#include "core/Format/CaptionStyle.h"
#include "core/Playbooks/Joined.h"
#include "core/Playbooks/Playbook.h"

namespace tarvi {

namespace {

using playbook::joined;

// The ids of the built-in caption presets, in their order; a preset without an id is skipped.
std::string presetIds() {
    // The views only borrow the characters of the ids, so the presets must outlive the call to
    // joined below.
    std::vector<std::string_view> ids;
    for (const auto& preset : CaptionStyle::builtIn())
        if (preset.id) ids.push_back(*preset.id);
    return joined(ids, ", ");
}

// Ends in "Types: " because the list of parameter types is appended straight after it. The
// defaults quoted here (3 seconds of length, 0.3 for each of in and out) are plain words that
// nothing ties to the code, so a changed default has to be changed here too.
const char* const opening =
    "A playbook is a small motion-graphics clip laid over a video (vertical 1080 \u00D7 1920, or horizontal, square, 4:5): "
    "a sticker, a burst, a title card, a transition, a look, a picture-in-picture replay. It is JSON; nothing in it runs. "
    "The app draws it the same in the preview and the export.\n\n"
    "TOP LEVEL\n"
    "name (needed), about (one line, what it is for), length (natural seconds, default 3), "
    "timing: {\"in\": seconds of entrance, \"out\": seconds of exit} (default 0.3 each), "
    "cover (true: drawn over the captions too), mute (true: the video's own sound is silent under it by default), "
    "params, layers (needed, bottom to top). id and version are given by the app; keep the id when changing a playbook.\n\n"
    "TIMING. Placed for longer than its length, the playbook plays its entrance, holds its middle (keyframes stop at the "
    "last middle value, videos loop if they loop, hold motions carry on) and plays its exit at the end. The editor can also "
    "stretch it, slowing everything to fit. A layer's from/to are seconds of the natural length; a time inside the exit "
    "stays that far from the end.\n\n"
    "LAYOUTS. \"kind\": \"layout\" makes a playbook a way to frame a shot, chosen like Split, Content or Face (only those "
    "three are built in). Its layers are panels: slots of face, content or picture (the whole recording), cropped to fill "
    "their w \u00D7 h, a face cropped toward its top. \"shot\": true on a panel gives it the shot's zoom, move and position. "
    "\"captions\" says where captions sit (a share of the height from the top) when the style puts them on the seam. "
    "Rounded panels take radius; a white shape a little larger behind makes an edge. Read the stock layouts Wide, "
    "Face on Top, Face Corner and Reaction as examples.\n\n"
    "GENERATORS. \"kind\": \"generator\" makes frames of its own: a title card, a colour, a background. Put on the "
    "timeline as a clip, it takes time between the footage and is drawn on black, so its first layer usually fills the "
    "frame (a shape with fill: true, or a gradient). Dropped over the picture instead, it is laid over like any playbook. "
    "Its entrance plays at the start of the clip and its exit at the end, however long the clip is trimmed. Read the stock "
    "generators Solid Colour, Gradient and Title Card as examples.\n\n"
    "PARAMS: what the editor fills in for each placement. "
    "\"params\": {\"title\": {\"type\": \"text\", \"label\": \"Title\", \"value\": \"default\"}}. Types: ";

// Starts with the full stop that ends the list of types, and ends inside the bracket "(style: "
// that afterPresets closes. The sums follow ordinary arithmetic: with $size at 0.4,
// "$size*0.675+0.004" is 0.27 + 0.004 = 0.274. The layer kinds are spelled out by hand in this and
// the next fragments, so a new kind needs its own entry.
const char* const afterTypes =
    ". number takes min and max; choice takes options. A $name inside a longer text fills in its value, so a choice can "
    "pick a file (\"image\": \"assets/$emote.png\" with an emote choice of the file names). A media value is a file, or "
    "face, content, under (see slot), or rec:START-END (seconds of the recording). Layers use a parameter as \"$title\"; "
    "the numbers x, y, w, h, scale, rotation, opacity and size can be \"$name\" too, or a sum of numbers and parameters "
    "with + - * / and brackets: \"1-$split\", \"$size*0.675+0.004\".\n\n"
    "LAYERS: exactly one of\n"
    "  image: a picture file, or video: a video file (alpha video works; mp4/mov). Paths are assets/name inside the "
    "playbook; while drafting you may give an absolute path on this computer and write_playbook copies the file in.\n"
    "  text: letters, in a caption style (style: ";

// The leading space matters, as a joined list has no separator after its last name: with presets a
// and b the guide reads "(style: a, b or the owner's, or a $parameter)".
const char* const afterPresets =
    " or the owner's, or a $parameter), size in points, color, outline (\"\" for none), box (a colour behind each "
    "line); emoji work.\n"
    "  shape: ";

// Follows the shape names and stops after "drift (", leaving the bracket for the drift names open.
const char* const afterShapes =
    " with color, w, h, radius (a share of the shorter side); fill: true covers the frame; a rect with gradient fades "
    "from color at its top to gradient at its bottom.\n"
    "  particles: emoji or letters, comma separated, or confetti; with count, w (each one's size), drift (";

// Closes the drift bracket, then opens the one for the blend names.
const char* const afterDrifts =
    "), seed; burst starts from x, y.\n"
    "  slot: under (the picture below: for effects, shakes and zooms), face or content (the stream's boxes, live), "
    "picture (the whole recording), a $media parameter, or a file; radius rounds a picture's corners too.\n"
    "  sound: an audio file, played when the layer comes on (from), with volume 0 to 1. A video's sound plays this way "
    "too: a sound layer naming the same file.\n"
    "  start (video and sound): where in the file it starts, in seconds, to use the middle of a longer clip.\n"
    "PLACE: x, y (the centre, 0 to 1 from the top left; default 0.5), w (share of the frame's width; height follows the "
    "picture) and h (with w, the picture is cropped to fill w \u00D7 h), fill (cover the frame), scale, rotation (degrees "
    "clockwise), opacity, blend (";

const char* const afterBlends = ").\nMOVE: in, out (";

// Stays inside the bracket that afterBlends opened: the entrance names come first, then this
// remark on exits, and only then the closing bracket.
const char* const afterEnters = "; an exit plays the entrance backwards, so slide-left leaves to the left), hold (";

// Ends in the middle of a sketched keyframe object, right after "ease", so that the ease names
// stand where its value would be.
const char* const afterHolds =
    "), keys: [{\"t\": seconds, \"x\", \"y\", \"scale\", \"rotation\", \"opacity\", \"ease\": ";

// Its first characters close the keyframe object and the array begun in afterHolds; its last one
// opens the array of effect names.
const char* const afterEases =
    "}] (keys override the layer's own values; each key eases from the one before).\n"
    "VIDEO: loop, bounce (back and forth), speed; key: a green-screen colour to take out, like 00FF00.\n"
    "CUT-OUT: cutout: true lifts the subject out of its background, on any picture, video or slot. "
    "{\"slot\": \"face\", \"cutout\": true} is the streamer's avatar alone, live, ready to slide over a paper background.\n"
    "LOOK: effects: [";

// In the example the white shape comes first because layers run from bottom to top, so it lies
// behind the slot. It is 0.84 wide against 0.8, which leaves an edge of 0.02 of the frame's width
// on either side. Both carry the same in, out and hold, so that panel and edge move as one. The
// keys used here must stay among those PlaybookLayer reads, or the example teaches something the
// reader of layers passes over.
const char* const afterEffects =
    "], applied to the layer (on an under slot, to the picture).\n\n"
    "EXAMPLE, a replay of a stretch in a framed panel, with a word that pops:\n"
    "{\"name\": \"Replay\", \"about\": \"A stretch plays again in a panel.\", \"length\": 3, \"timing\": {\"in\": 0.3, \"out\": 0.25},\n"
    " \"params\": {\"clip\": {\"type\": \"media\", \"label\": \"Stretch\"}, \"word\": {\"type\": \"text\", \"value\": \"AGAIN?!\"}},\n"
    " \"layers\": [{\"shape\": \"round\", \"color\": \"FFFFFF\", \"w\": 0.84, \"h\": 0.3, \"y\": 0.3, \"radius\": 0.08, \"in\": \"pop\", \"out\": \"pop\", \"hold\": \"sway\"},\n"
    "  {\"slot\": \"$clip\", \"loop\": true, \"w\": 0.8, \"h\": 0.27, \"y\": 0.3, \"in\": \"pop\", \"out\": \"pop\", \"hold\": \"sway\"},\n"
    "  {\"text\": \"$word\", \"style\": \"bold\", \"size\": 110, \"y\": 0.5, \"rotation\": -6, \"from\": 0.4, \"in\": \"stamp\", \"out\": \"fade\"}]}\n\n"
    "WORKING: render_playbook draws frames of a draft (or a saved playbook) over the video, without saving and without "
    "asking the owner, so draft and look as often as needed. write_playbook saves it to the owner's library, after the "
    "owner says yes on their screen; each save is a new version and the old one is kept. set_overlays then lays it on a "
    "video.";

}  // namespace

// Each list has to stay between the fragment that introduces it and the one that finishes its
// sentence; swapping two appends still compiles but gives a text that names the wrong values.
std::string Playbook::guide() {
    std::string out = opening;
    out += joined(types, ", ");
    out += afterTypes;
    out += presetIds();
    out += afterPresets;
    out += joined(shapes, ", ");
    out += afterShapes;
    out += joined(drifts, ", ");
    out += afterDrifts;
    out += joined(blends, ", ");
    out += afterBlends;
    out += joined(enters, ", ");
    out += afterEnters;
    out += joined(holds, ", ");
    out += afterHolds;
    // Joined with slashes, unlike the other lists, because the names stand inside a sketched JSON
    // object, where a comma would look like the start of the next member.
    out += joined(eases, "/");
    out += afterEases;
    out += joined(effects, ", ");
    out += afterEffects;
    return out;
}

}  // namespace tarvi
