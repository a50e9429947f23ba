/*
 * Covers what a model call costs, from the text of the price list to the phrase shown. The first
 * tests take the pure steps one by one: phrasing a cost, estimating it from the text, and reading
 * the list. The cache tests then fetch a list from a loopback server, found through the
 * environment variable, and look prices up in the stored defaults.
 */
#include <gtest/gtest.h>

#include "core/AI/Prices.h"
#include "core/AI/Pricing.h"
#include "platform/system/Date.h"
#include "support/LoopbackServer.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

// Costs are rounded to whole cents below one dollar: 0.376 becomes 38¢, and anything under half a
// cent is under 1¢. The form with dollars starts at exactly 1, so 0.995 still reads as 100¢. An
// unknown cost gives no phrase at all, unlike a cost of 0.
TEST(Pricing, AboutPhrasesACost) {
    const struct {
        std::optional<double> cost;
        const char* phrase;
    } cases[] = {
        {std::nullopt, ""},         {0, "under 1¢"},          {0.00499, "under 1¢"},    {-3, "under 1¢"},
        {0.005, "about 1¢"},        {0.376, "about 38¢"},     {0.994, "about 99¢"},     {0.995, "about 100¢"},
        {1, "about $1.00"},         {12.5, "about $12.50"},
    };
    for (const auto& each : cases) EXPECT_EQ(Pricing::about(each.cost), each.phrase) << each.cost.value_or(-1);
}

TEST(Price, EstimateCountsSevenTenthsOfATokenPerByte) {
    EXPECT_EQ((Price{1, 1}).estimate("", 0), 0);
    // 1000 bytes make 700 tokens, costing 0.0007; 500 output tokens at 0.000002 add 0.001.
    EXPECT_DOUBLE_EQ((Price{0.000001, 0.000002}).estimate(std::string(1000, 'a'), 500), 0.0017);
    // This letter takes three bytes in UTF-8, so 100 of them are 300 bytes and 210 tokens.
    // Counting characters would give 70.
    std::string thai;
    for (int i = 0; i < 100; ++i) thai += "ก";
    EXPECT_DOUBLE_EQ((Price{1, 0}).estimate(thai, 0), 210);
}

TEST(Pricing, ModelListsGivePricesOnlyForTextNumbers) {
    // The whole text has to be a number, so "0.000002 per token" and an empty text drop their
    // entry, while "0" is a valid price. Of two entries with the same id the later one wins, which
    // is why "a" ends at 1e-6 and 2e-6.
    EXPECT_EQ(Pricing::prices(R"({"data":[
        {"id":"a","pricing":{"prompt":"0.000003","completion":"0.000015"}},
        {"id":"free","pricing":{"prompt":"0","completion":"0"}},
        {"id":"numbers","pricing":{"prompt":0.1,"completion":0.2}},
        {"id":"partial","pricing":{"prompt":"0.1"}},
        {"id":"words","pricing":{"prompt":"cheap","completion":"0.1"}},
        {"id":"worded","pricing":{"prompt":"0.000002 per token","completion":"0.1"}},
        {"id":"empty","pricing":{"prompt":"0.1","completion":""}},
        {"id":7,"pricing":{"prompt":"1","completion":"1"}},
        {"id":"a","pricing":{"prompt":"1e-6","completion":"2e-6"}}]})"),
              (PriceTable{{"a", {1e-6, 2e-6}}, {"free", {0, 0}}}));
    // An entry that is not an object voids the whole list: the 3 in the last body takes the good
    // "a" with it. A wrong id or price, as above, costs just its own entry.
    for (const char* body : {"", "[]", R"({"data":{}})", R"({"data":[{"id":"a","pricing":{"prompt":"1","completion":"1"}},3]})"})
        EXPECT_TRUE(Pricing::prices(body).empty()) << body;
}

class PricesCache : public testing::Test {
protected:
    // Declared before defaults, whose path is made from it; members are initialised in this order.
    TemporaryFolder folder;
    Defaults defaults{folder.path() / "defaults.json"};
    std::string models = R"({"data":[{"id":"a/b","pricing":{"prompt":"0.000001","completion":"0.000002"}}]})";
};

TEST_F(PricesCache, TheFirstRefreshFetchesAndStoresTheTable) {
    LoopbackServer server({{200, models}});
    const ScopedEnvironment address("TARVI_OPENROUTER_URL", server.address());
    // Looking up a price does not fetch; until a refresh has stored a table there is none.
    EXPECT_EQ(Prices::price("a/b", defaults), std::nullopt);
    Prices::refresh("a/b", defaults);
    EXPECT_EQ(Prices::price("a/b", defaults), (Price{0.000001, 0.000002}));
    EXPECT_NEAR(*defaults.number("pricesFetched"), Date::now().unix(), 60);
    // Within a day and holding the model: no request.
    Prices::refresh("a/b", defaults);
    EXPECT_EQ(server.requests().size(), 1u);
    // A model the cache lacks is fetched for every time.
    Prices::refresh("c/d", defaults);
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(PricesCache, AnOldCacheIsFetchedAgainAndAnEmptyListStoresNothing) {
    defaults.setJsonText("prices", R"({"a/b":{"input":1,"output":2}})");
    // One second more than a day, so the cache is too old even though it holds the model.
    defaults.set("pricesFetched", Date::now().unix() - 86401);
    // Neither entry yields a price. An empty table must not replace the stored one, so the old
    // price survives the fetch.
    LoopbackServer server({{200, R"({"data":[{"id":"a/b","pricing":{}},7]})"}});
    const ScopedEnvironment address("TARVI_OPENROUTER_URL", server.address());
    Prices::refresh("a/b", defaults);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(Prices::price("a/b", defaults), (Price{1, 2}));
}

TEST_F(PricesCache, ARefreshReplacesTheWholeTable) {
    defaults.setJsonText("prices", R"({"a/b":{"input":1,"output":2},"gone/model":{"input":3,"output":4}})");
    defaults.set("pricesFetched", Date::now().unix() - 86401);
    LoopbackServer server({{200, models}});
    const ScopedEnvironment address("TARVI_OPENROUTER_URL", server.address());
    Prices::refresh("a/b", defaults);
    EXPECT_EQ(Prices::price("a/b", defaults), (Price{0.000001, 0.000002}));
    // A model the list no longer has is not quoted at its old price.
    EXPECT_EQ(Prices::price("gone/model", defaults), std::nullopt);
}

TEST_F(PricesCache, AnUnreadableCacheHasNoPriceAndAnUnreachableServerChangesNothing) {
    // The cache keeps prices as numbers, the reverse of the model list, where they must be text.
    defaults.setJsonText("prices", R"({"a/b":{"input":"1","output":2}})");
    EXPECT_EQ(Prices::price("a/b", defaults), std::nullopt);
    std::string address;
    {
        LoopbackServer gone({{200, "{}"}});
        address = gone.address();
    }
    const ScopedEnvironment pointed("TARVI_OPENROUTER_URL", address);
    EXPECT_NO_THROW(Prices::refresh("a/b", defaults));
    // No time is stored for a failed fetch, so it cannot pass for a fresh one.
    EXPECT_EQ(defaults.number("pricesFetched"), std::nullopt);
}

}  // namespace
}  // namespace tarvi
