/*
 * Checks the list of installed families for order, repeats and agreement with isInstalled; it
 * needs DejaVu Sans on the machine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "platform/type/FontLookup.h"

namespace tarvi::type {
namespace {

std::string folded(std::string text) {
    // Taken as unsigned char because tolower is undefined for negative values.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

TEST(FontLookup, InstalledFamiliesAreListedOnceInCaseBlindOrder) {
    const std::vector<std::string> families = FontLookup::installedFamilies();
    ASSERT_FALSE(families.empty());
    // Several fonts of one family (its weights and widths) give one name.
    EXPECT_EQ(std::ranges::count(families, "DejaVu Sans"), 1);
    // The projection lowers each name before the default comparison.
    EXPECT_TRUE(std::ranges::is_sorted(families, {}, folded));
    EXPECT_EQ(std::ranges::adjacent_find(families), families.end());
    for (const std::string& family : families) EXPECT_TRUE(FontLookup::isInstalled(family)) << family;
}

}  // namespace
}  // namespace tarvi::type
