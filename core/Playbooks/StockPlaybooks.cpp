/*
 * Holds the built-in playbooks as JSON texts and turns such texts into decoded books. Three lists,
 * for layouts, generators and overlays, are joined once into a single list that texts hands out by
 * reference. A caller passes that list, or one of its own, to books, which decodes each text in
 * turn and leaves out those that fail. The JSON is compiled in as raw string literals, so a
 * mistake inside one shows up only when it is decoded, as a missing book and not as a build error.
 */
#include "core/Playbooks/StockPlaybooks.h"

#include "platform/system/Bytes.h"
#include "platform/system/UserError.h"

namespace tarvi::StockPlaybooks {

namespace {

// Layers run from back to front, and x and y name a layer's centre. In "Face on Top" a split of
// 0.7 gives the face height 0.3 centred at 0.15 and the content height 0.7 centred at 0.65, so
// they meet at 0.3, where the captions go; change these expressions together. Sizes are shares of
// the frame: on 1080 × 1920 the height 0.3164 is 607 pixels, which makes the wide picture 16:9. In
// "Face Corner" the white box is about 16 pixels larger than the face both ways, leaving a border
// of 8.
const std::vector<std::string_view> layouts{
    R"({"id": "stock.layout.wide", "kind": "layout", "name": "Wide",
        "about": "The whole picture across the middle, over a softened copy of itself: menus, maps, the full screen.",
        "layers": [
          {"slot": "picture", "fill": true, "effects": ["blur", "dark"]},
          {"slot": "picture", "shot": true, "w": 1, "h": 0.3164}]})",
    R"({"id": "stock.layout.top", "kind": "layout", "name": "Face on Top",
        "about": "Split the other way up: the face above, the content below.",
        "captions": "1-$split",
        "params": {"split": {"type": "number", "label": "Content share", "value": "0.5", "min": 0.3, "max": 0.7}},
        "layers": [
          {"slot": "face", "shot": true, "w": 1, "h": "1-$split", "y": "(1-$split)/2"},
          {"slot": "content", "shot": true, "w": 1, "h": "$split", "y": "1-$split/2"}]})",
    R"({"id": "stock.layout.corner", "kind": "layout", "name": "Face Corner",
        "about": "The content fills the frame, the face small in a rounded box.",
        "params": {
          "size": {"type": "number", "label": "Face size", "value": "0.42", "min": 0.25, "max": 0.6},
          "x": {"type": "number", "label": "Across", "value": "0.75", "min": 0.15, "max": 0.85},
          "y": {"type": "number", "label": "Down", "value": "0.64", "min": 0.15, "max": 0.85}},
        "layers": [
          {"slot": "content", "shot": true, "fill": true},
          {"shape": "round", "color": "FFFFFF", "w": "$size+0.015", "h": "$size*0.675+0.0084", "x": "$x", "y": "$y", "radius": 0.1},
          {"slot": "face", "w": "$size", "h": "$size*0.675", "x": "$x", "y": "$y", "radius": 0.09}]})",
    R"({"id": "stock.layout.reaction", "kind": "layout", "name": "Reaction",
        "about": "The face fills the frame, the content in a panel above it.",
        "captions": 0.46,
        "layers": [
          {"slot": "face", "shot": true, "fill": true},
          {"shape": "round", "color": "FFFFFF", "w": 0.895, "h": 0.2826, "y": 0.229, "radius": 0.06},
          {"slot": "content", "w": 0.88, "h": 0.2784, "y": 0.229, "radius": 0.055}]})",
    R"({"id": "stock.layout.zoomed-out", "kind": "layout", "name": "Zoomed Out",
        "about": "The content small in the middle with black all around: the zoom-out meme.",
        "captions": "0.53+$size/2",
        "params": {"size": {"type": "number", "label": "Size", "value": "0.55", "min": 0.25, "max": 0.8}},
        "layers": [
          {"shape": "rect", "color": "000000", "fill": true},
          {"slot": "content", "shot": true, "w": "$size", "h": "$size"}]})",
};

// These carry a length and an in and out timing, which the layouts do not. "Background" lays its
// two-colour gradient under the media slot, so the frame is filled before a picture is chosen. Its
// "Movement" choice goes straight into the layer's hold: "drift", "sway" and "float" are words the
// hold motion knows, while "none" matches no word and so leaves the picture still. Drift grows by
// 0.035 a second, reaching 1.14 times the size at the end of the default 4 seconds. A new option
// needs a matching hold word to have an effect.
const std::vector<std::string_view> generators{
    R"({"id": "stock.generator.solid", "kind": "generator", "name": "Solid Colour",
        "about": "One colour across the frame: a pause, or a background to put a title over.",
        "length": 2, "timing": {"in": 0, "out": 0},
        "params": {"colour": {"type": "colour", "label": "Colour", "value": "111111"}},
        "layers": [{"shape": "rect", "color": "$colour", "fill": true}]})",
    R"({"id": "stock.generator.gradient", "kind": "generator", "name": "Gradient",
        "about": "Two colours fading from top to bottom: a pause, or a background to put a title over.",
        "length": 2, "timing": {"in": 0, "out": 0},
        "params": {
          "top": {"type": "colour", "label": "Top", "value": "2B1055"},
          "bottom": {"type": "colour", "label": "Bottom", "value": "D53A9D"}},
        "layers": [{"shape": "rect", "color": "$top", "gradient": "$bottom", "fill": true}]})",
    R"({"id": "stock.generator.background", "kind": "generator", "name": "Background",
        "about": "A picture or a video of yours across the frame, a video looping, moving slowly: paper, a texture, a sky. Two colours until one is chosen.",
        "length": 4, "timing": {"in": 0, "out": 0},
        "params": {
          "background": {"type": "media", "label": "Picture or Video"},
          "move": {"type": "choice", "label": "Movement", "value": "drift", "options": ["none", "drift", "sway", "float"]},
          "top": {"type": "colour", "label": "Top", "value": "F3EDE2"},
          "bottom": {"type": "colour", "label": "Bottom", "value": "D9CDB8"}},
        "layers": [
          {"shape": "rect", "color": "$top", "gradient": "$bottom", "fill": true},
          {"slot": "$background", "fill": true, "loop": true, "hold": "$move"}]})",
    R"({"id": "stock.generator.picture", "kind": "generator", "name": "Picture or Video",
        "about": "A picture or a video of yours over the footage, a video looping: a photo, a screenshot, a transparent video. Move and size it on the picture.",
        "length": 4, "timing": {"in": 0.2, "out": 0.2},
        "params": {"media": {"type": "media", "label": "Picture or Video"}},
        "layers": [{"slot": "$media", "w": 0.8, "loop": true, "in": "pop", "out": "fade"}]})",
    R"({"id": "stock.generator.title", "kind": "generator", "name": "Title Card",
        "about": "A title and a line under it on a colour: to open a video, or between its parts.",
        "length": 3, "timing": {"in": 0.35, "out": 0.3},
        "params": {
          "title": {"type": "text", "label": "Title", "value": "Title"},
          "subtitle": {"type": "text", "label": "Under It", "value": ""},
          "colour": {"type": "colour", "label": "Background", "value": "111111"},
          "letters": {"type": "colour", "label": "Letters", "value": "FFFFFF"}},
        "layers": [
          {"shape": "rect", "color": "$colour", "fill": true},
          {"text": "$title", "size": 110, "color": "$letters", "outline": "", "y": 0.46, "in": "slide-up", "out": "fade"},
          {"text": "$subtitle", "size": 56, "color": "$letters", "outline": "", "y": 0.55, "opacity": 0.75, "from": 0.15, "in": "fade", "out": "fade"}]})",
};

// These have no "kind". Layers that belong together repeat the same position and motion words, as
// the box and text of "Name Tag" do; changing one alone pulls them apart. Key times are seconds
// and are written to fit the length: "Dip to Black" is fully black at 0.4 of 0.8 seconds, so a new
// length needs new keys. "Shake" enlarges the picture to 1.06, which leaves about 32 pixels spare
// on each side of a 1080 wide frame for shifts of at most 18. In "Impact Zoom" the blurred copy
// reaches opacity 0 at 0.2, just when its layer ends, so its going is not seen.
const std::vector<std::string_view> overlays{
    R"({"id": "stock.hearts", "name": "Hearts",
        "about": "Hearts float up across the frame, for a cute moment.",
        "length": 3, "timing": {"in": 0.2, "out": 0.4},
        "params": {"hearts": {"type": "text", "label": "Hearts", "value": "💗,💕,💖"}},
        "layers": [{"particles": "$hearts", "drift": "rise", "count": 16, "w": 0.09, "in": "fade", "out": "fade"}]})",
    R"({"id": "stock.confetti", "name": "Confetti",
        "about": "A burst of confetti from the middle, for a win.",
        "length": 2.5, "timing": {"in": 0, "out": 0.5},
        "layers": [{"particles": "confetti", "drift": "burst", "count": 60, "w": 0.025, "y": 0.45, "out": "fade"}]})",
    R"({"id": "stock.sparkles", "name": "Sparkles",
        "about": "Sparkles twinkle over the picture.",
        "length": 3, "timing": {"in": 0.3, "out": 0.3},
        "params": {"sparkle": {"type": "text", "label": "Sparkle", "value": "✨"}},
        "layers": [{"particles": "$sparkle", "drift": "float", "count": 10, "w": 0.07, "in": "fade", "out": "fade"}]})",
    R"({"id": "stock.sticker", "name": "Sticker", "version": 3,
        "about": "An emoji or a word pops on, wobbles, and pops off.",
        "length": 1.6, "timing": {"in": 0.25, "out": 0.2},
        "params": {
          "sticker": {"type": "text", "label": "Sticker", "value": "😂"},
          "x": {"type": "number", "label": "Across", "value": "0.72", "min": 0, "max": 1},
          "y": {"type": "number", "label": "Down", "value": "0.38", "min": 0, "max": 1},
          "size": {"type": "number", "label": "Size", "value": "220", "min": 60, "max": 600},
          "tilt": {"type": "number", "label": "Tilt", "value": "0", "min": -30, "max": 30},
          "style": {"type": "choice", "label": "Letters", "value": "pop", "options": ["pop", "clean", "bold", "story", "boxed"]},
          "colour": {"type": "colour", "label": "Colour", "value": "FFFFFF"},
          "outline": {"type": "colour", "label": "Outline", "value": "1A1A1A"}},
        "layers": [{"text": "$sticker", "style": "$style", "size": "$size", "x": "$x", "y": "$y", "rotation": "$tilt",
                    "color": "$colour", "outline": "$outline", "in": "pop", "hold": "wobble", "out": "pop"}]})",
    R"({"id": "stock.picture-sticker", "name": "Picture Sticker",
        "about": "A picture (an emote, a cut-out) pops on, wobbles, and pops off.",
        "length": 1.8, "timing": {"in": 0.25, "out": 0.2},
        "params": {
          "picture": {"type": "media", "label": "Picture"},
          "x": {"type": "number", "label": "Across", "value": "0.7", "min": 0, "max": 1},
          "y": {"type": "number", "label": "Down", "value": "0.4", "min": 0, "max": 1},
          "w": {"type": "number", "label": "Width", "value": "0.36", "min": 0.05, "max": 1}},
        "layers": [{"slot": "$picture", "w": "$w", "x": "$x", "y": "$y", "in": "pop", "hold": "wobble", "out": "pop"}]})",
    R"({"id": "stock.hook", "name": "Hook Card", "version": 2, "cover": true,
        "about": "A title on a box that fits it, tilted a little, at the top for the first seconds: what the Short is about.",
        "length": 2.5, "timing": {"in": 0.3, "out": 0.25},
        "params": {
          "title": {"type": "text", "label": "Title", "value": "Wait for it…"},
          "box": {"type": "colour", "label": "Box", "value": "FFFFFF"},
          "ink": {"type": "colour", "label": "Letters", "value": "111111"},
          "tilt": {"type": "number", "label": "Tilt", "value": "-2", "min": -10, "max": 10},
          "y": {"type": "number", "label": "Down", "value": "0.16", "min": 0, "max": 1}},
        "layers": [{"text": "$title", "style": "bold", "size": 76, "color": "$ink", "outline": "", "box": "$box",
                    "y": "$y", "rotation": "$tilt", "in": "pop", "out": "fade"}]})",
    R"({"id": "stock.label", "name": "Name Tag", "version": 2,
        "about": "A label slides in low on the frame: a name, a place, a game.",
        "length": 2.5, "timing": {"in": 0.3, "out": 0.3},
        "params": {
          "label": {"type": "text", "label": "Label", "value": "Name"},
          "box": {"type": "colour", "label": "Box", "value": "E0245E"}},
        "layers": [
          {"shape": "round", "color": "$box", "w": 0.5, "h": 0.065, "x": 0.3, "y": 0.78, "radius": 0.5, "in": "slide-left", "out": "slide-left"},
          {"text": "$label", "size": 54, "color": "FFFFFF", "outline": "", "x": 0.3, "y": 0.78, "in": "slide-left", "out": "slide-left"}]})",
    R"({"id": "stock.circle", "name": "Circle It",
        "about": "A ring pulses around something on screen, to point at it.",
        "length": 2, "timing": {"in": 0.25, "out": 0.25},
        "params": {
          "x": {"type": "number", "label": "Across", "value": "0.5", "min": 0, "max": 1},
          "y": {"type": "number", "label": "Down", "value": "0.3", "min": 0, "max": 1},
          "w": {"type": "number", "label": "Size", "value": "0.3", "min": 0.05, "max": 1},
          "colour": {"type": "colour", "label": "Colour", "value": "FF3B30"}},
        "layers": [{"shape": "ring", "color": "$colour", "w": "$w", "h": "$w", "x": "$x", "y": "$y", "in": "zoom", "hold": "pulse", "out": "fade"}]})",
    R"({"id": "stock.flash", "name": "Flash",
        "about": "A white flash, to hide a cut or hit a beat.",
        "length": 0.3, "timing": {"in": 0, "out": 0},
        "layers": [{"shape": "rect", "color": "FFFFFF", "fill": true,
                    "keys": [{"t": 0, "opacity": 0.9}, {"t": 0.3, "opacity": 0, "ease": "snap"}]}]})",
    R"({"id": "stock.dip", "name": "Dip to Black",
        "about": "The picture goes to black and comes back, for a change of scene or an ending.",
        "length": 0.8, "timing": {"in": 0, "out": 0},
        "layers": [{"shape": "rect", "color": "000000", "fill": true,
                    "keys": [{"t": 0, "opacity": 0}, {"t": 0.4, "opacity": 1}, {"t": 0.8, "opacity": 0}]}]})",
    R"({"id": "stock.shake", "name": "Shake",
        "about": "The picture shakes, for a hit, a scream or a fall.",
        "length": 0.6, "timing": {"in": 0, "out": 0},
        "layers": [{"slot": "under", "fill": true, "scale": 1.06, "hold": "shake"}]})",
    R"({"id": "stock.impact", "name": "Impact Zoom", "version": 2,
        "about": "The picture jolts closer with a blur and settles, for a punchline.",
        "length": 0.5, "timing": {"in": 0, "out": 0},
        "layers": [
          {"slot": "under", "fill": true, "keys": [{"t": 0, "scale": 1.22}, {"t": 0.5, "scale": 1, "ease": "snap"}]},
          {"slot": "under", "fill": true, "effects": ["zoom-blur"], "to": 0.2,
           "keys": [{"t": 0, "scale": 1.22, "opacity": 0.8}, {"t": 0.2, "scale": 1.12, "opacity": 0, "ease": "snap"}]}]})",
    R"({"id": "stock.mono", "name": "Black and White",
        "about": "The picture loses its colour, for a sad or serious beat.",
        "length": 2, "timing": {"in": 0.2, "out": 0.2},
        "layers": [{"slot": "under", "fill": true, "effects": ["mono", "vignette"], "in": "fade", "out": "fade"}]})",
    R"({"id": "stock.vhs", "name": "VHS",
        "about": "An old tape look, for a flashback.",
        "length": 2, "timing": {"in": 0.15, "out": 0.15},
        "layers": [
          {"slot": "under", "fill": true, "effects": ["vhs"], "in": "fade", "out": "fade"},
          {"text": "▶ PLAY", "size": 54, "color": "FFFFFF", "outline": "", "x": 0.2, "y": 0.08, "hold": "pulse"}]})",
    R"({"id": "stock.replay", "name": "Replay Panel",
        "about": "A stretch of the stream plays again and again in a panel, like a GIF. Pick the stretch in the inspector.",
        "length": 3, "timing": {"in": 0.3, "out": 0.25},
        "params": {
          "clip": {"type": "media", "label": "Stretch"},
          "y": {"type": "number", "label": "Down", "value": "0.3", "min": 0, "max": 1},
          "border": {"type": "colour", "label": "Border", "value": "FFFFFF"}},
        "layers": [
          {"shape": "round", "color": "$border", "w": 0.84, "h": 0.3, "y": "$y", "radius": 0.08, "in": "pop", "out": "pop", "hold": "sway"},
          {"slot": "$clip", "loop": true, "w": 0.8, "h": 0.27, "y": "$y", "in": "pop", "out": "pop", "hold": "sway"}]})",
};

}  // namespace

// The order is fixed: the 5 layouts, then the 5 generators, then the 15 overlays, each in its
// written order. The views point into string literals, which live as long as the program, so
// callers may keep a view without copying its text. A raw literal ends at the first closing
// parenthesis followed by a double quote, so a JSON string must not end in a parenthesis:
// "(1-$split)/2" is fine, but the same sum turned round would cut the text short.
const std::vector<std::string_view>& texts() {
    // Built on the first call and kept from then on; the language makes this first build happen
    // once even when several threads arrive together. The three lists are themselves filled during
    // program start-up, so the first call has to come after that. A call from another global's
    // initialiser could find them still empty and would keep that empty result for the whole run.
    static const std::vector<std::string_view> all = [] {
        std::vector<std::string_view> joined;
        // Pointers to the lists are looped over, so the vectors are not copied; only the small
        // views are added to the joined list. A further list must be named here too, or its
        // playbooks never reach the callers.
        for (const auto* list : {&layouts, &generators, &overlays}) joined.insert(joined.end(), list->begin(), list->end());
        return joined;
    }();
    return all;
}

// Works on whatever texts it is given, not only the built-in ones, and an empty list gives an
// empty result. The result may be shorter than the input, so a position in it must not be used to
// find the text it came from; after one failure every later book sits one place earlier. Each call
// decodes everything again, because nothing is kept between calls.
std::vector<Book> books(const std::vector<std::string_view>& texts) {
    std::vector<Book> out;
    for (const auto text : texts) {
        // The try sits inside the loop so that one bad text costs only its own book. Only
        // UserError is caught; anything else, such as running out of memory, leaves the function
        // and the books decoded so far are lost.
        try {
            // Decoding finishes before the book is added, so a failure leaves no half-made entry
            // in the result.
            out.push_back(Book{Playbook::decode(bytesOf(text)), std::nullopt});
        } catch (const UserError&) {
            // A text that does not decode is left out; the others keep their order.
        }
    }
    return out;
}

}  // namespace tarvi::StockPlaybooks
