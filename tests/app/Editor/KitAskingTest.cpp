/*
 * Checks the sentence that tells the user what a paid request will cost.
 */
#include <gtest/gtest.h>

#include "app/Editor/KitAsking.h"

namespace tarvi {
namespace {

TEST(KitAsking, ThePriceSentenceSaysTheEstimateInWords) {
    struct Case {
        std::optional<double> price;
        bool conversation;
        const char* sentence;
    };
    // 0.4¢ falls under the lowest step, 3.4¢ rounds to 3¢, and $1.20 is shown in dollars. Without
    // an estimate the amount is left out, and "to start" with it.
    for (const Case& each : {
             Case{0.004, false, "Under 1¢, from your OpenRouter key, on a/b."},
             Case{0.034, false, "About 3¢, from your OpenRouter key, on a/b."},
             Case{1.2, false, "About $1.20, from your OpenRouter key, on a/b."},
             Case{0.034, true, "About 3¢ to start, from your OpenRouter key, on a/b."},
             Case{std::nullopt, false, "From your OpenRouter key, on a/b."},
             Case{std::nullopt, true, "From your OpenRouter key, on a/b."},
         })
        EXPECT_EQ(KitAsking::priceSentence(each.price, "a/b", each.conversation), QString::fromUtf8(each.sentence));
}

}  // namespace
}  // namespace tarvi
