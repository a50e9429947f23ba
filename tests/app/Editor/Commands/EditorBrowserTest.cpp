/*
 * Checks which clips the browser lists, in what order, and how clicks and list selections change
 * the picked and held clips. The editor is driven directly, with modifier keys set on the
 * harness's UI port beforehand. Picked clips form an ordered list and the held clip is a single
 * one beside it, so the tests compare both after a change. Calls that depend on what is on screen
 * take the listed ids as an argument.
 */
#include <gtest/gtest.h>

#include "app/Support/EditorHarness.h"

namespace tarvi {
namespace {

// Five clips over two sources, listed out of order in the project: sorting has work to do.
Project browserProject() {
    Project project = smallProject();
    const Uuid first = project.sources[0].id;
    const Uuid second = project.sources[1].id;
    project.clips.clear();
    const struct {
        Uuid source;
        double start;
        // In the listings below 1 counts as a favourite, -1 as rejected and no value as neither.
        std::optional<std::int64_t> rating;
    } clips[] = {{second, 5, 1}, {first, 30, std::nullopt}, {first, 10, -1}, {first, 20, 1}, {first, 20, std::nullopt}};
    std::int64_t number = 0;
    for (const auto& each : clips)
        project.clips.push_back(Clip{.number = ++number, .source = each.source, .start = each.start,
                                     .end = each.start + 5, .rating = each.rating});
    return project;
}

// Clips are named by their index in the project, not by their place in the browser, so clip(2) is
// the rejected one.
class EditorBrowserTest : public testing::Test {
protected:
    EditorHarness h{browserProject()};
    // Bound to what h owns, so h has to be declared before it.
    Editor& editor = *h.editor;

    Uuid clip(std::size_t i) const { return editor.project().clips.at(i).id; }
    std::vector<Uuid> listed() const {
        std::vector<Uuid> ids;
        for (const Clip& each : editor.browsed()) ids.push_back(each.id);
        return ids;
    }
    // The modifiers stay held for later clicks until they are set again.
    void holding(UiPort::Modifiers modifiers) { h.ui.held = modifiers; }
};

TEST_F(EditorBrowserTest, ListsBySourceThenStartWithRejectedClipsLast) {
    // For all clips: the first source at 20, 20 and 30 (3, 4, 1), then the second source at 5 (0),
    // then the rejected clip (2), although its start of 10 is the earliest in its source.
    const struct {
        SidebarPick sidebar;
        std::vector<std::size_t> clips;
    } cases[] = {
        {SidebarPick::of(SidebarPick::Kind::clips), {3, 4, 1, 0, 2}},
        {SidebarPick::of(SidebarPick::Kind::favourites), {3, 0}},
        {SidebarPick::ofSource(browserProject().sources[0].id), {}},  // an id of another project
        {SidebarPick::of(SidebarPick::Kind::videos), {}},
    };
    for (const auto& each : cases) {
        editor.setSidebar(each.sidebar);
        std::vector<Uuid> expected;
        for (const std::size_t i : each.clips) expected.push_back(clip(i));
        EXPECT_EQ(listed(), expected);
    }
    editor.setSidebar(SidebarPick::ofSource(editor.project().sources[0].id));
    EXPECT_EQ(listed(), (std::vector<Uuid>{clip(3), clip(4), clip(1), clip(2)}));
    editor.setSidebar(SidebarPick::of(SidebarPick::Kind::missing));
    EXPECT_EQ(listed().size(), 5u);  // the harness's files are all missing
}

TEST_F(EditorBrowserTest, CommandClickTogglesAndHoldsTheLastPicked) {
    holding({.command = true});
    editor.click(clip(0), {});
    editor.click(clip(1), {});
    EXPECT_EQ(editor.pickedClips(), (std::vector<Uuid>{clip(0), clip(1)}));
    EXPECT_EQ(editor.heldClip(), clip(1));
    EXPECT_EQ(editor.inspecting(), Inspecting::browser);
    // Clicking picked clips again drops them one by one; when none is left, nothing is held
    // either.
    editor.click(clip(1), {});
    editor.click(clip(0), {});
    EXPECT_TRUE(editor.pickedClips().empty());
    EXPECT_EQ(editor.heldClip(), std::nullopt);
}

TEST_F(EditorBrowserTest, ShiftClickAboveTheAnchorAddsTheStretchWalkingUp) {
    const std::vector<Uuid> order{clip(0), clip(1), clip(2), clip(3), clip(4)};
    editor.click(clip(3), order);
    holding({.shift = true});
    // The stretch runs from the anchor, clip 3, to the clicked clip and is added in that
    // direction: 2, then 1. The clicked clip therefore comes last and is the one held.
    editor.click(clip(1), order);
    EXPECT_EQ(editor.pickedClips(), (std::vector<Uuid>{clip(3), clip(2), clip(1)}));
    EXPECT_EQ(editor.heldClip(), clip(1));

    editor.click(clip(0), {});  // the anchor is not listed: a plain click
    EXPECT_EQ(editor.pickedClips(), std::vector<Uuid>{clip(0)});
}

TEST_F(EditorBrowserTest, ShiftClickWithNothingPickedIsAPlainClick) {
    holding({.shift = true});
    editor.click(clip(2), {clip(0), clip(1), clip(2)});
    EXPECT_EQ(editor.pickedClips(), std::vector<Uuid>{clip(2)});
    EXPECT_EQ(editor.heldClip(), clip(2));
}

TEST_F(EditorBrowserTest, AListSelectionKeepsPickingOrderAndAddsInBrowserOrder) {
    const std::vector<Uuid> order{clip(0), clip(1), clip(2), clip(3)};
    editor.click(clip(2), order);
    // Clip 2 was picked already and keeps its first place; 0 and 3 are added behind it in list
    // order, and the last one added is held.
    editor.pick({clip(0), clip(2), clip(3), clip(4)}, order);  // clip 4 is not listed
    EXPECT_EQ(editor.pickedClips(), (std::vector<Uuid>{clip(2), clip(0), clip(3)}));
    EXPECT_EQ(editor.heldClip(), clip(3));

    // Counted before the next selection to show that keeping the held clip does not load its
    // source again.
    const std::size_t loads = h.sourcePlayer().loads.size();
    editor.pick({clip(0), clip(3)}, order);  // adds nothing and keeps the held clip
    EXPECT_EQ(editor.pickedClips(), (std::vector<Uuid>{clip(0), clip(3)}));
    EXPECT_EQ(editor.heldClip(), clip(3));
    EXPECT_EQ(h.sourcePlayer().loads.size(), loads);
}

TEST_F(EditorBrowserTest, TheClipsActedOnAreThePickedOnesElseTheHeldOne) {
    EXPECT_TRUE(editor.clipsActedOn().empty());
    editor.setHeldClip(clip(4));
    EXPECT_EQ(editor.clipsActedOn(), std::vector<Uuid>{clip(4)});
    // Clip 4 is still held here, but picked clips come first, and in the order given rather than
    // sorted.
    editor.setPickedClips({clip(1), clip(0)});
    EXPECT_EQ(editor.clipsActedOn(), (std::vector<Uuid>{clip(1), clip(0)}));
}

}  // namespace
}  // namespace tarvi
