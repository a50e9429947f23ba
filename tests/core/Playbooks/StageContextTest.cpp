#include <gtest/gtest.h>

#include "core/Playbooks/StageContext.h"
#include "tests/core/Playbooks/StageTesting.h"

namespace tarvi::Stage {
namespace {

TEST(StageValue, FillsInParameters) {
    PlacedOverlay placement = testing::placed(R"({"name": "V", "layers": []})");
    placement.values = {{"n", "N"}, {"name", "Ada"}, {"title", "Hi"}};
    struct Case {
        std::optional<std::string> text;
        std::optional<std::string> result;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {"plain", "plain"},
        {"$title", "Hi"},
        {"$missing", std::nullopt},
        {"Say $title!", "Say Hi!"},
        {"$name and $n", "Ada and N"},
        {"$nameless", std::nullopt},
        {"$name-less", "Ada-less"},
        {"$missing here", "$missing here"},
    };
    for (const Case& c : cases) EXPECT_EQ(value(c.text, placement), c.result) << c.text.value_or("(none)");
}

TEST(StageValue, PlayheadLoopsBouncesOrPlaysOnce) {
    struct Case {
        std::string layer;
        double held;
        double length;
        double position;
    };
    const Case cases[] = {
        {R"({"video": "a.mp4", "loop": true})", 5.5, 2, 1.5},
        {R"({"video": "a.mp4", "bounce": true})", 3, 2, 1},
        {R"({"video": "a.mp4", "bounce": true, "loop": true})", 3, 2, 1},
        {R"({"video": "a.mp4"})", 9, 2, 1.96},
        {R"({"video": "a.mp4"})", 0.5, 2, 0.5},
        {R"({"video": "a.mp4", "speed": 2, "loop": true})", 1.5, 2, 1},
        {R"({"video": "a.mp4", "loop": true})", 5, 0.05, 0},
    };
    for (const Case& c : cases) {
        testing::LayerScene scene{testing::placed(R"({"name": "V", "layers": [)" + c.layer + "]}"), testing::smallPlan()};
        EXPECT_NEAR(playhead(scene.context(c.held), c.length), c.position, 1e-12) << c.layer;
    }
}

TEST(StageValue, CacheNameIsTheOverlayIdAndIndex) {
    testing::LayerScene scene{testing::placed(R"({"name": "V", "layers": [{"shape": "rect"}]})"), testing::smallPlan()};
    EXPECT_EQ(scene.context().cacheName(), scene.placement.overlay.id.text() + "#0");
}

}  // namespace
}  // namespace tarvi::Stage
