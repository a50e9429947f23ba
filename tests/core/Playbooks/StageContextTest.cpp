#include <gtest/gtest.h>

#include "core/Playbooks/StageContext.h"
#include "tests/core/Playbooks/StageTesting.h"

namespace tarvi::Stage {
namespace {

TEST(StageValue, FillsInParameters) {
    PlacedOverlay placement = testing::placed(R"({"name": "V", "layers": []})");
    placement.values = {{"n", "N"},     {"name", "Ada"}, {"title", "Hi"}, {"line", "L"},
                        {"first", "F"}, {"price", "9"},  {"count", "7"},  {"pr\u00E9nom", "Zo\u00E9"}};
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
        // A whole name holds digits and "_": unset, it draws nothing rather than "L2" or "F_name".
        {"$line2", std::nullopt},
        {"$first_name", std::nullopt},
        // An accented letter stays in the name, composed or as a letter and a combining mark; the
        // decomposed name has no value, so it draws nothing rather than its text.
        {"$pr\u00E9nom", "Zo\u00E9"},
        {"$pre\u0301nom", std::nullopt},
        // Punctuation, symbols and emoji end the name.
        {"$name\u2019s", "Ada\u2019s"},
        {"$title\u2026", "Hi\u2026"},
        {"$price\u20AC", "9\u20AC"},
        {"$count\U0001F525", "7\U0001F525"},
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
        // A frame drawn just before the layer comes on shows the clip's start, not its end.
        {R"({"video": "a.mp4", "loop": true})", -0.0001, 2, 0},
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
