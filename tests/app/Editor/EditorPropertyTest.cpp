// Random commits, drags, undos and redos against a model of the steps the history should hold.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "app/Support/EditorHarness.h"
#include "core/Format/ProjectPackage.h"

namespace tarvi {
namespace {

// The engine gives the same numbers for a seed everywhere, but the standard leaves the
// distributions to each library, so a failing seed may only repeat with the same standard library.
class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}
    // Gives 0 to n - 1; n must be at least 1, since the range would otherwise be reversed.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
    double between(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(engine_); }

private:
    std::mt19937 engine_;
};

// One random change of the project; it may change nothing (a refused split, an equal title).
void change(Project& project, Random& random) {
    Video& video = project.videos[random.below(static_cast<int>(project.videos.size()))];
    switch (random.below(4)) {
    case 0: video.title = "Title " + std::to_string(random.below(5)); break;
    case 1: video.splitAtTime(random.between(0, video.length())); break;
    case 2:
        // The last cut is kept, so the video does not run empty and later splits still have
        // something to work on.
        if (video.cuts.size() > 1) video.remove(video.cuts[random.below(static_cast<int>(video.cuts.size()))].id);
        break;
    // Ratings run from -1 to 1. The index assumes a project with at least three clips.
    default: project.clips[random.below(3)].rating = random.below(3) - 1; break;
    }
}

// Writes the project with the package's own writer and reads the bytes back, so the saved file can
// be compared exactly.
std::string projectJson(const Project& project) {
    TemporaryFolder folder;
    ProjectPackage::write(project, folder.path());
    std::ifstream file(folder.path() / "project.json", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(EditorProperty, RandomEditsUndoAndRedoAsTheirSteps) {
    constexpr std::uint32_t seed = 20261212;
    Random random(seed);
    EditorHarness h;
    Editor& editor = *h.editor;
    // The project after each kept step, the first being the state before the oldest kept step.
    std::vector<Project> states{editor.project()};
    // Index of the current state: at steps can be undone and states.size() - 1 - at redone, as the
    // checks after each operation require.
    std::size_t at = 0;
    bool capped = false;  // the oldest step was dropped at least once

    // Mirrors what the history does with a finished change. No difference means no step. Otherwise
    // the states that could be redone are cut off: with 6 states and at = 3, states 0 to 3 stay,
    // the new one makes 5, and at becomes 4. Past the limit the oldest state goes.
    const auto recorded = [&](const Project& before) {
        if (editor.project() == before) return;
        states.resize(at + 1);
        states.push_back(editor.project());
        if (states.size() > History::most + 1) {
            states.erase(states.begin());
            capped = true;
        }
        at = states.size() - 1;
    };

    for (int op = 0; op < 1000; ++op) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", operation " + std::to_string(op));
        const Project before = editor.project();
        switch (random.below(5)) {
        case 0:
        case 1: editor.edit("Edit", [&](Project& project) { change(project, random); }); recorded(before); break;
        case 2: {
            const int moves = 1 + random.below(4);
            // One to four moves make one step. If they cancel out, for example a title changed and
            // then set back, the project equals before and no step is expected.
            for (int i = 0; i < moves; ++i) editor.drag("Drag", [&](Project& project) { change(project, random); });
            if (random.below(2) == 0) {
                editor.closeDrag();
            } else {
                editor.endDragSoon("Slide");
                // Moves the harness clock on so that the drag ends within this operation; left
                // open, its step would be missing from the counts checked below.
                h.clock.advance(0.8);
            }
            recorded(before);
            break;
        }
        case 3:
            editor.undo();
            // An undo with nothing behind it changes neither side; redo is treated the same at the
            // other end.
            if (at > 0) --at;
            break;
        default:
            editor.redo();
            if (at + 1 < states.size()) ++at;
            break;
        }
        ASSERT_EQ(editor.project(), states[at]);
        ASSERT_EQ(editor.history().past().size(), at);
        ASSERT_EQ(editor.history().future().size(), states.size() - 1 - at);
        ASSERT_LE(editor.history().past().size(), History::most);
    }

    // Makes sure the run was long enough to reach the limit, as dropping the oldest step would
    // otherwise go unchecked.
    EXPECT_TRUE(capped);
    while (!editor.history().past().empty()) editor.undo();
    h.saver->flush();
    // Steps were dropped, so undoing to the end reaches the state before the oldest step kept, not
    // the project the run began with.
    EXPECT_EQ(h.packageFile("project.json"), projectJson(states.front()));
    while (!editor.history().future().empty()) editor.redo();
    h.saver->flush();
    EXPECT_EQ(h.packageFile("project.json"), projectJson(states.back()));
}

}  // namespace
}  // namespace tarvi
