/*
 * Checks where the OpenRouter key is read from and where it may be stored. The environment
 * variable comes first, even when empty, and the secret service is asked only when it is unset.
 * One group of tests runs with no reachable service and expects a clear failure with nothing
 * written to disk. The other needs a private keyring and goes through storing, replacing and
 * removing for real. ScopedEnvironment sets variables for the length of a scope, so the order of
 * declarations and blocks matters.
 */
#include <gtest/gtest.h>

#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/Settings/Keychain.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

// Whether any file under `folder` holds `text` as it is.
bool anyFileHolds(const std::filesystem::path& folder, const std::string& text) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (contents.find(text) != std::string::npos) return true;
    }
    return false;
}

// Turns the outcome of storing (a key) or removing (nullopt) into text to compare. Only
// KeyringError is caught; another exception fails the test.
std::string failureOf(const std::optional<std::string>& key) {
    try {
        Keychain::setOpenRouter(key);
    } catch (const Keychain::KeyringError& error) {
        return error.what();
    }
    return "no failure";
}

TEST(Keychain, TheEnvironmentWinsAndEmptyMeansNoKey) {
    {
        const ScopedEnvironment key("OPENROUTER_API_KEY", "  sk-or-v1-spaced ");
        // A key from the environment comes back with its spaces, while one stored in the keyring
        // is trimmed, as the tests further down show.
        EXPECT_EQ(Keychain::openRouter(), "  sk-or-v1-spaced ");
    }
    const ScopedEnvironment empty("OPENROUTER_API_KEY", "");
    EXPECT_EQ(Keychain::openRouter(), std::nullopt);
}

TEST(Keychain, WithoutASecretServiceStoringFailsAndWritesNothingElsewhere) {
    // Declared before the variables that point into it, so it is destroyed after they have been
    // put back.
    TemporaryFolder home;
    const ScopedEnvironment homeFolder("HOME", home.path().string());
    const ScopedEnvironment data("XDG_DATA_HOME", (home.path() / "data").string());
    const ScopedEnvironment config("XDG_CONFIG_HOME", (home.path() / "config").string());
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", home.path().string());
    // No socket exists at this path, so connecting to the session bus fails. The runtime folder
    // above is moved as well, as a bus may also be looked for there.
    const ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (home.path() / "no-bus").string());
    const ScopedEnvironment noKey("OPENROUTER_API_KEY", std::nullopt);
    const std::string key = "sk-or-v1-nowhere-to-go";

    const std::string saving = failureOf(key);
    EXPECT_TRUE(saving.starts_with("The OpenRouter key could not be saved in the keyring. ")) << saving;
    // The message may reach the screen or a log, so it must not repeat the key.
    EXPECT_EQ(saving.find(key), std::string::npos);
    const std::string removing = failureOf(std::nullopt);
    EXPECT_TRUE(removing.starts_with("The OpenRouter key could not be removed from the keyring. ")) << removing;
    EXPECT_EQ(Keychain::openRouter(), std::nullopt);
    // All the folders a fallback file might go to were moved under `home`, so searching there is
    // enough.
    EXPECT_FALSE(anyFileHolds(home.path(), key));
}

// These run inside tests/support/private-keyring (the "keyring" CTest test), which gives them a
// secret service of their own; elsewhere they are skipped rather than touch the user's keyring.
class PrivateKeyring : public testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running at all, so no call reaches the user's
        // keyring.
        if (std::getenv("TARVI_PRIVATE_KEYRING") == nullptr) GTEST_SKIP() << "needs tests/support/private-keyring";
    }

    // An item as another program might have stored it, bytes as they are.
    static void storeRaw(std::string_view bytes) {
        static const SecretSchema schema = {"app.tarvi.Tarvi",
                                            SECRET_SCHEMA_NONE,
                                            {{"account", SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                            0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
        // The length is passed along, so the bytes need no closing zero and need not be valid
        // text.
        SecretValue* value = secret_value_new(bytes.data(), static_cast<gssize>(bytes.size()), "text/plain");
        GError* error = nullptr;
        // libsecret replaces an item in the same collection with the same attributes, so repeated
        // calls leave one item and not several.
        ASSERT_TRUE(secret_password_store_binary_sync(&schema, SECRET_COLLECTION_DEFAULT, "raw", value, nullptr,
                                                      &error, "account", "openrouter", nullptr));
        secret_value_unref(value);
    }

    // Unset for each test here, since a key in the environment would hide what the keyring holds.
    const ScopedEnvironment noKey{"OPENROUTER_API_KEY", std::nullopt};
};

TEST_F(PrivateKeyring, StoresReadsReplacesAndRemovesTheKey) {
    EXPECT_EQ(Keychain::openRouter(), std::nullopt);
    Keychain::setOpenRouter("  sk-or-v1-first\n");
    EXPECT_EQ(Keychain::openRouter(), "sk-or-v1-first");
    Keychain::setOpenRouter("sk-or-v1-second");
    EXPECT_EQ(Keychain::openRouter(), "sk-or-v1-second");
    EXPECT_FALSE(anyFileHolds(std::getenv("HOME"), "sk-or-v1-second"));
    {
        // The key is still in the keyring, but the empty variable hides it until this block ends.
        const ScopedEnvironment empty("OPENROUTER_API_KEY", "");
        EXPECT_EQ(Keychain::openRouter(), std::nullopt);
    }
    Keychain::setOpenRouter(" \n ");
    EXPECT_EQ(Keychain::openRouter(), std::nullopt);
    Keychain::setOpenRouter("sk-or-v1-third");
    Keychain::setOpenRouter(std::nullopt);
    EXPECT_EQ(Keychain::openRouter(), std::nullopt);
    // Removing a key that is already gone counts as success.
    EXPECT_NO_THROW(Keychain::setOpenRouter(std::nullopt));
}

TEST_F(PrivateKeyring, ItemsThatAreNotUtf8OrBlankAreNoKey) {
    // The byte 0xff never occurs in UTF-8, so this item cannot be read as text.
    storeRaw("\xff\xfe-key");
    EXPECT_EQ(Keychain::openRouter(), std::nullopt);
    storeRaw(" \t\n");
    EXPECT_EQ(Keychain::openRouter(), std::nullopt);
    storeRaw(" sk-or-v1-raw\n");
    EXPECT_EQ(Keychain::openRouter(), "sk-or-v1-raw");
    // Leaves the keyring without a key, because the test above starts by expecting none.
    Keychain::setOpenRouter(std::nullopt);
}

}  // namespace
}  // namespace tarvi
