/*
 * Pins down the built-in playbooks: their order, kinds, lengths, versions and default values. The
 * tests pick books by position in the stock list, so inserting or moving an entry shifts what the
 * later indices mean, and the id table in the first test shows which book each index stands for.
 * The last test covers how given values merge with a book's defaults.
 */
#include <gtest/gtest.h>

#include "core/Playbooks/Playbooks.h"
#include "core/Playbooks/StockPlaybooks.h"

namespace tarvi {
namespace {

TEST(StockPlaybooks, AllTwentyFiveDecodeInTableOrder) {
    const auto& stock = Playbooks::stock();
    const std::vector<std::string> ids{
        "stock.layout.wide",        "stock.layout.top",     "stock.layout.corner",     "stock.layout.reaction",
        "stock.layout.zoomed-out",  "stock.generator.solid", "stock.generator.gradient", "stock.generator.background",
        "stock.generator.picture",  "stock.generator.title", "stock.hearts",            "stock.confetti",
        "stock.sparkles",           "stock.sticker",        "stock.picture-sticker",   "stock.hook",
        "stock.label",              "stock.circle",         "stock.flash",             "stock.dip",
        "stock.shake",              "stock.impact",         "stock.mono",              "stock.vhs",
        "stock.replay"};
    // Stops the test on a size mismatch, since the loop indexes both lists.
    ASSERT_EQ(stock.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(stock[i].id(), ids[i]);
        EXPECT_FALSE(stock[i].folder);
        const auto& kind = stock[i].playbook.kind;
        // Positions 0 to 4 are layouts and 5 to 9 generators; the rest have no kind, which reads
        // as the empty string here.
        EXPECT_EQ(kind.value_or(""), i < 5 ? "layout" : i < 10 ? "generator" : "") << ids[i];
        if (i < 5) {
            EXPECT_EQ(stock[i].playbook.naturalLength(), 3);
        }
    }
    EXPECT_EQ(&Playbooks::stock(), &stock);  // built once
    EXPECT_EQ(stock[13].version(), 3);
    EXPECT_EQ(stock[10].version(), 1);
    EXPECT_TRUE(stock[15].playbook.cover.value_or(false));
}

TEST(StockPlaybooks, AnUndecodableTextIsLeftOutQuietly) {
    auto texts = StockPlaybooks::texts();
    // A layer with nothing but a position fails to decode. Its book is dropped without a gap, so
    // the entry after it moves up from index 4 to 3.
    texts[3] = R"({"name": "broken", "layers": [{"x": 1}]})";
    const auto books = StockPlaybooks::books(texts);
    ASSERT_EQ(books.size(), 24u);
    EXPECT_EQ(books[2].id(), "stock.layout.corner");
    EXPECT_EQ(books[3].id(), "stock.layout.zoomed-out");
}

TEST(StockPlaybooks, FlashIsShortWithoutEntrance) {
    const auto& flash = Playbooks::stock()[18].playbook;
    EXPECT_DOUBLE_EQ(flash.naturalLength(), 0.3);
    EXPECT_EQ(flash.enterLength(), 0);
    EXPECT_EQ(flash.exitLength(), 0);
}

TEST(StockPlaybooks, FaceOnTopFollowsItsSplit) {
    const auto& top = Playbooks::stock()[1];
    const auto values = top.values(PlaybookValues{{"split", "0.6"}});
    const auto& face = top.playbook.layers[0];
    const auto& content = top.playbook.layers[1];
    // Content takes the split, 0.6, and the face the remaining 0.4 above it. Positions are
    // centres: 0.4 / 2 = 0.2 for the face and 0.4 + 0.6 / 2 = 0.7 for the content. Captions sit on
    // the seam at 0.4.
    EXPECT_NEAR(*face.h->value(values), 0.4, 1e-12);
    EXPECT_NEAR(*face.y->value(values), 0.2, 1e-12);
    EXPECT_NEAR(*content.h->value(values), 0.6, 1e-12);
    EXPECT_NEAR(*content.y->value(values), 0.7, 1e-12);
    EXPECT_NEAR(*top.playbook.captions->value(values), 0.4, 1e-12);
    EXPECT_EQ(top.values(std::nullopt), (PlaybookValues{{"split", "0.5"}}));
}

TEST(Book, ValuesLayGivenOnesOverTheDefaults) {
    const auto& sticker = Playbooks::stock()[13];
    // The given "x" wins, "y" falls back to its default, and "extra" is kept and counts among the
    // nine entries.
    const auto values = sticker.values(PlaybookValues{{"x", "0.1"}, {"extra", "e"}});
    EXPECT_EQ(values.at("x"), "0.1");
    EXPECT_EQ(values.at("y"), "0.38");
    EXPECT_EQ(values.at("extra"), "e");
    EXPECT_EQ(values.size(), 9u);
    EXPECT_FALSE(Playbooks::stock()[8].values(std::nullopt).contains("media"));  // no default, no entry
}

}  // namespace
}  // namespace tarvi
