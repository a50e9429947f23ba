/*
 * Pins down when two selections count as the same and how enum cases map to their texts. Picks
 * serve as keys of a hash set, so equality and hash must agree.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "app/Editor/InspectorTab.h"
#include "app/Editor/Pick.h"
#include "app/Editor/SidebarPick.h"
#include "app/Editor/Tool.h"

namespace tarvi {
namespace {

TEST(Pick, CaseIdAndPieceAllCount) {
    const Uuid line = Uuid::random();
    // All five share one id, so a size of 5 shows that the kind and the piece take part in
    // equality. A caption without a piece is distinct from its piece 0.
    const std::unordered_set<Pick> picks{Pick::caption(line), Pick::caption(line, 0), Pick::caption(line, 1),
                                         Pick::cut(line), Pick::shot(line)};
    EXPECT_EQ(picks.size(), 5u);
    EXPECT_NE(Pick::caption(line), Pick::caption(line, 0));
    EXPECT_EQ(Pick::caption(line, 2), Pick::caption(line, 2));
    EXPECT_TRUE(picks.contains(Pick::caption(line, 1)));
    // Equal picks built separately must hash alike, or a set lookup would miss them.
    EXPECT_EQ(std::hash<Pick>{}(Pick::caption(line, 3)), std::hash<Pick>{}(Pick::caption(line, 3)));
}

TEST(SidebarPick, SourceComparesItsId) {
    const Uuid a = Uuid::random();
    EXPECT_EQ(SidebarPick::ofSource(a), SidebarPick::ofSource(a));
    EXPECT_NE(SidebarPick::ofSource(a), SidebarPick::ofSource(Uuid::random()));
    EXPECT_NE(SidebarPick::ofSource(a), SidebarPick::of(SidebarPick::Kind::sources));
}

TEST(InspectorTab, RawValuesMatchExactly) {
    EXPECT_EQ(fromRawValue<InspectorTab>("mcp"), InspectorTab::mcp);
    // Text that matches no case exactly, the empty string included, gives no value rather than a
    // default tab.
    EXPECT_EQ(fromRawValue<InspectorTab>("Ask"), std::nullopt);
    EXPECT_EQ(fromRawValue<InspectorTab>(""), std::nullopt);
    EXPECT_EQ(allCases<Tool>().back(), Tool::hand);
    EXPECT_EQ(rawValue(Tool::blade), "blade");
}

}  // namespace
}  // namespace tarvi
