/*
 * Checks that json::arrayElements cuts the text of exactly one JSON array into the texts of its
 * elements, trimmed of outer whitespace, and gives a result that tests false for anything else.
 */
#include <gtest/gtest.h>

#include "platform/json/ArrayElements.h"

namespace tarvi {
namespace {

TEST(ArrayElements, SplitsAtTopLevelCommasOnly) {
    struct Case {
        std::string_view text;
        std::vector<std::string_view> elements;
    };
    // An empty array succeeds with no elements, which is not a refusal. Commas inside nested
    // brackets or strings do not split, even after an escaped quote.
    for (const auto& [text, expected] : std::vector<Case>{
             {"[]", {}},
             {" [ ] \n", {}},
             {"[1]", {"1"}},
             {"[1,\"a\",null]", {"1", "\"a\"", "null"}},
             {"[ {\"a\": [1, 2]} ,\t[3,{\"b\":4}] ]", {"{\"a\": [1, 2]}", "[3,{\"b\":4}]"}},
             {R"(["a,b]","c\"],d","\\"])", {R"("a,b]")", R"("c\"],d")", R"("\\")"}},
         }) {
        const auto elements = json::arrayElements(text);
        ASSERT_TRUE(elements) << text;
        EXPECT_EQ(*elements, expected) << text;
    }
}

TEST(ArrayElements, RefusesWhatIsNoSingleArray) {
    for (const std::string_view text :
         {"", "{}", "1", "[", "[1", "[1,]", "[,1]", "[1,,2]", "[1] x", "[1]]", "[\"open]", "[{]", "[1}", "x[1]"}) {
        EXPECT_FALSE(json::arrayElements(text)) << text;
    }
}

}  // namespace
}  // namespace tarvi
