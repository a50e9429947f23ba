/*
 * Checks the text that Playbook::guide() returns by searching it for fixed pieces. One test counts
 * word lists, one walks the headings from top to bottom, and one cuts the guide's own example out
 * and decodes it. The pieces are matched exactly, line breaks included, so rewording the guide
 * means changing them here as well.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Playbooks/Playbook.h"

namespace tarvi {
namespace {

std::size_t occurrences(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    // The search resumes one character after the last hit, not after its end, so overlapping hits
    // count too: "aa" is found twice in "aaa".
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

TEST(PlaybookGuide, PrintsEveryWordListOnceInItsPlace) {
    const auto guide = Playbook::guide();
    const std::vector<std::string> pieces{
        "Types: text, colour, number, choice, toggle, media. number takes min and max",
        "(style: pop, clean, bold, story, boxed or the owner's, or a $parameter)",
        "\n  shape: rect, round, circle, ring with color",
        "drift (rise, fall, burst, float), seed;",
        "blend (normal, multiply, screen, overlay, add, soft).\nMOVE: in, out (none, fade, pop, zoom, slide-left, "
        "slide-right, slide-up, slide-down, drop, spin, stamp, wipe; an exit plays the entrance backwards",
        "hold (none, wobble, float, pulse, shake, drift, spin, sway)",
        "\"ease\": smooth/linear/snap/bounce}",
        "LOOK: effects: [mono, sepia, vhs, blur, glow, zoom-blur, invert, pixel, vignette, comic, posterize, bright, dark, "
        "saturate, tint:RRGGBB], applied to the layer",
    };
    // Zero means the list is missing or reworded, two that it is printed twice.
    for (const auto& piece : pieces) EXPECT_EQ(occurrences(guide, piece), 1u) << piece;
}

TEST(PlaybookGuide, HasItsSectionsInOrder) {
    const auto guide = Playbook::guide();
    EXPECT_TRUE(guide.starts_with(
        "A playbook is a small motion-graphics clip laid over a video (vertical 1080 \u00D7 1920, or horizontal, square, 4:5): "
        "a sticker, a burst, a title card, a transition, a look, a picture-in-picture replay. It is JSON; nothing in it runs. "
        "The app draws it the same in the preview and the export.\n\n"));
    // Holds where the previous heading was found.
    std::size_t last = 0;
    for (const char* heading : {"\n\nTOP LEVEL\n", "\n\nTIMING. ", "\n\nLAYOUTS. ", "\n\nGENERATORS. ", "\n\nPARAMS: ",
                                "\n\nLAYERS: exactly one of\n  image: ", "\n  text: ", "\n  shape: ", "\n  particles: ",
                                "\n  slot: ", "\n  sound: ", "\n  start (video and sound): ", "\nPLACE: ", "\nMOVE: ",
                                "\nVIDEO: ", "\nCUT-OUT: ", "\nLOOK: ",
                                "\n\nEXAMPLE, a replay of a stretch in a framed panel, with a word that pops:\n",
                                "\n\nWORKING: "}) {
        // The search starts from the top again, so a heading whose text also appears earlier fails
        // the order check.
        const auto at = guide.find(heading);
        // Has to stop the test here: npos is the largest value and would pass the comparison
        // below.
        ASSERT_NE(at, std::string::npos) << heading;
        EXPECT_GT(at, last) << heading;
        last = at;
    }
    EXPECT_TRUE(guide.ends_with("set_overlays then lays it on a video."));
    EXPECT_EQ(guide.find("Mac"), std::string::npos);
    // A second call must give the same text.
    EXPECT_EQ(guide, Playbook::guide());
}

TEST(PlaybookGuide, ItsExampleIsAPlaybookThatDecodes) {
    const auto guide = Playbook::guide();
    // Six is the length of "pops:\n", so the example starts right after its heading.
    const auto start = guide.find("pops:\n") + 6;
    const auto example = guide.substr(start, guide.find("\n\nWORKING") - start);
    // Four line breaks inside the cut make five lines, with none at the end.
    EXPECT_EQ(std::count(example.begin(), example.end(), '\n'), 4);
    const auto playbook = Playbook::decode(bytesOf(example));
    EXPECT_EQ(playbook.name, "Replay");
    ASSERT_EQ(playbook.layers.size(), 3u);
    EXPECT_EQ(playbook.layers[2].enter, "stamp");
}

}  // namespace
}  // namespace tarvi
