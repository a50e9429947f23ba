/*
 * Settles which address and key the OpenRouter client uses: a filled environment variable comes
 * first, then the stored default, then the public service. The steps build on each other, as each
 * adds a stronger source to the same defaults.
 */
#include <gtest/gtest.h>

#include "core/AI/OpenRouterAddress.h"
#include "core/AI/OpenRouterKey.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

TEST(OpenRouterAddress, EnvironmentWinsOverTheDefaultWhichWinsOverTheService) {
    TemporaryFolder folder;
    Defaults defaults(folder.path() / "defaults.json");
    // Cleared first, since a value set on the machine running the tests would win over everything
    // below.
    const ScopedEnvironment unset("TARVI_OPENROUTER_URL", std::nullopt);
    EXPECT_EQ(openRouterAddress(defaults), "https://openrouter.ai");
    defaults.set("openRouterAddress", "");
    EXPECT_EQ(openRouterAddress(defaults), "https://openrouter.ai");
    // The final slash is dropped, so that a path starting with a slash can follow.
    defaults.set("openRouterAddress", "https://proxy.example/");
    EXPECT_EQ(openRouterAddress(defaults), "https://proxy.example");
    {
        const ScopedEnvironment empty("TARVI_OPENROUTER_URL", "");
        EXPECT_EQ(openRouterAddress(defaults), "https://proxy.example");
    }
    const ScopedEnvironment set("TARVI_OPENROUTER_URL", "http://127.0.0.1:4000");
    EXPECT_EQ(openRouterAddress(defaults), "http://127.0.0.1:4000");
}

TEST(OpenRouterKey, ComesFromTheEnvironmentAndEmptyMeansNone) {
    {
        const ScopedEnvironment unset("OPENROUTER_API_KEY", std::nullopt);
        EXPECT_EQ(openRouterKey(), "");
    }
    const ScopedEnvironment set("OPENROUTER_API_KEY", "sk-or-1");
    EXPECT_EQ(openRouterKey(), "sk-or-1");
}

}  // namespace
}  // namespace tarvi
