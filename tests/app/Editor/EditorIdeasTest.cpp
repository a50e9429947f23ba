/*
 * Checks how the editor gathers clips for ideas and what happens to an idea afterwards. Both tests
 * run a real editor from the harness and read results through a live reference to its project, so
 * edits show there without fetching it again. The sidebar sets the scope, the picks narrow it, and
 * an idea leaves the list either by being thrown away or by becoming a video.
 */
#include <gtest/gtest.h>

#include "app/Support/EditorHarness.h"

namespace tarvi {
namespace {

class EditorIdeasTest : public testing::Test {
protected:
    // Members are initialised in declaration order, so h must stay above the two references taken
    // from it.
    EditorHarness h;
    Editor& editor = *h.editor;
    const Project& project = editor.project();

    std::vector<Uuid> idsOf(const std::vector<Clip>& clips) const {
        std::vector<Uuid> ids;
        for (const Clip& each : clips) ids.push_back(each.id);
        return ids;
    }
};

TEST_F(EditorIdeasTest, TheScopeFollowsTheSidebarAndTheGivenClipsThePicks) {
    EXPECT_EQ(idsOf(editor.ideaScope()), idsOf(project.clips));
    editor.setSidebar(SidebarPick::ofSource(project.sources[0].id));
    EXPECT_EQ(idsOf(editor.ideaScope()), (std::vector<Uuid>{project.clips[0].id, project.clips[2].id}));

    // Clip 1 is not among the clips of source 0, the scope set above, so picking it gives nothing.
    editor.setPickedClips({project.clips[1].id});
    EXPECT_TRUE(editor.ideaGiven().empty());
    // The random id names no clip and is skipped; the rest keep the order of picking, clip 2
    // before clip 0, not the project's order.
    editor.setPickedClips({project.clips[2].id, Uuid::random(), project.clips[0].id});
    EXPECT_EQ(idsOf(editor.ideaGiven()), (std::vector<Uuid>{project.clips[2].id, project.clips[0].id}));
}

TEST_F(EditorIdeasTest, AnIdeaBecomesAVideoOrIsThrownAway) {
    const Idea kept{.title = "Kept", .cuts = {Cut{.source = project.sources[0].id, .start = 1, .end = 3}}};
    const Idea dropped{.title = "Dropped"};
    editor.edit("Ideas", [&](Project& changed) { changed.ideas = std::vector<Idea>{kept, dropped}; });

    editor.throwAway(dropped);
    // The second call finds the idea gone and records nothing: the history below holds a single
    // "Throw Away Idea".
    editor.throwAway(dropped);
    editor.makeVideo(kept, Video::Aspect::vertical);
    // Emptying the list leaves it present but empty, which is distinct from a project that has no
    // list.
    ASSERT_TRUE(project.ideas.has_value());
    EXPECT_TRUE(project.ideas->empty());
    const Video& made = project.videos.back();
    EXPECT_EQ(made.title, "Kept");
    EXPECT_EQ(made.cuts.size(), 1u);
    // The new video is also opened, so later commands on the open video act on it.
    EXPECT_EQ(editor.openVideo(), made.id);
    std::vector<std::string> steps;
    for (const auto& step : editor.history().past()) steps.push_back(step.name);
    EXPECT_EQ(steps, (std::vector<std::string>{"Ideas", "Throw Away Idea", "Make Video"}));
}

}  // namespace
}  // namespace tarvi
