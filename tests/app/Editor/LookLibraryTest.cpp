/*
 * Checks how a list of playbooks is sorted into layouts and overlays, with short lists to offer
 * and full maps to look up.
 */
#include <gtest/gtest.h>

#include "app/Editor/LookLibrary.h"

namespace tarvi {
namespace {

Book book(std::string id, std::optional<std::string> kind, std::optional<std::int64_t> version = std::nullopt,
          std::optional<double> length = std::nullopt) {
    // The name is built from the stored id because the parameter has been moved from by then.
    Book made;
    made.playbook.id = std::move(id);
    made.playbook.name = "Name of " + *made.playbook.id;
    made.playbook.kind = std::move(kind);
    made.playbook.version = version;
    made.playbook.length = length;
    return made;
}

TEST(LookLibrary, OffersTheFirstFortyOverlaysButKnowsThemAll) {
    std::vector<Book> library{book("wide", "layout", 4), book("top", "layout")};
    // Books without a kind and generators both count as overlays, giving o0 to o54.
    for (int i = 0; i < 55; ++i)
        library.push_back(
            book("o" + std::to_string(i), i % 2 == 0 ? std::nullopt : std::optional<std::string>("generator")));
    library.push_back(book("o50", std::nullopt, 9, 1.5));
    library.push_back(book("top", "layout", 7));

    const LookLibrary looked(library);
    // The offers keep both books called "top", while the map keeps the first, whose absent version
    // counts as 1.
    ASSERT_EQ(looked.layoutOffers.size(), 3u);
    EXPECT_EQ(looked.layoutOffers[0].name, "Name of wide");
    EXPECT_EQ(looked.layouts, (std::map<std::string, std::int64_t>{{"wide", 4}, {"top", 1}}));
    ASSERT_EQ(looked.overlayOffers.size(), 40u);
    EXPECT_EQ(looked.overlayOffers.back().id, "o39");
    EXPECT_EQ(looked.overlays.size(), 55u);
    // The first of an id holds; one without version or length counts as 1 and 3 s.
    EXPECT_EQ(looked.overlays.at("o50").version, 1);
    EXPECT_EQ(looked.overlays.at("o50").length, 3.0);
    // o54 lies beyond the forty offered but can still be found; a layout's id finds no overlay.
    ASSERT_NE(looked.overlay("o54"), nullptr);
    EXPECT_EQ(looked.overlay("o50")->version(), 1);
    EXPECT_EQ(looked.overlay("wide"), nullptr);
}

}  // namespace
}  // namespace tarvi
