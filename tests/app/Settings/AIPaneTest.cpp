/*
 * Drives the settings pane for the OpenRouter key and the model names as a user would, with typed
 * keys and mouse clicks, and reads back what it shows and stores. The key goes to the fixture's
 * key store, which can be made to hold or fail its writes, or to the real keyring class when the
 * key comes from the environment. Testing a key sends a request to a local server whose address is
 * passed through an environment variable. Writes and requests end later, so most results are
 * waited for.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "app/Settings/AIPane.h"
#include "app/Settings/SettingsFixture.h"
#include "app/Support/WaitFor.h"
#include "support/LoopbackServer.h"

namespace tarvi {
namespace {

const QString savedHere = QStringLiteral("A key is saved in your keyring");
const QString works = QStringLiteral("The key works. Used $1.25 of no limit.");

class AIPaneTest : public SettingsFixture {
protected:
    AIPane& pane(KeyStore& store) {
        made = std::make_unique<AIPane>(preferences, store);
        made->show();
        return *made;
    }
    AIPane& pane() { return pane(keyStore); }

    QLineEdit* keyField() { return made->findChild<QLineEdit*>(); }
    QPushButton* button(const QString& text) { return find<QPushButton>(*made, text); }
    // Clears first, then sends one key press per character, so the pane sees a series of edits and
    // not a single one.
    void type(const QString& text) {
        keyField()->clear();
        QTest::keyClicks(keyField(), text);
    }
    bool stored(const std::optional<std::string>& key) {
        // The write ends some time after the typing, so the store is asked again until it agrees.
        return waitFor([&] { return keyStore.read() == key; });
    }
    void serve(std::vector<LoopbackServer::Reply> replies) {
        server = std::make_unique<LoopbackServer>(std::move(replies));
        // Set in an optional because the address is known once the server runs.
        address.emplace("TARVI_OPENROUTER_URL", server->address());
    }

    // Destroyed in reverse order: the pane goes first, then the variable, then the server it
    // pointed to.
    std::unique_ptr<LoopbackServer> server;
    std::optional<ScopedEnvironment> address;
    std::unique_ptr<AIPane> made;
    // The null limit is what the pane puts as “no limit” in the sentence above.
    static inline const LoopbackServer::Reply usage{200, R"({"data":{"usage":1.25,"limit":null}})"};
};

TEST_F(AIPaneTest, AKeyInTheEnvironmentIsShownAndTestedButNotChanged) {
    serve({usage});
    const ScopedEnvironment given("OPENROUTER_API_KEY", "sk-or-from-env");
    pane(KeyStore::keyring());
    EXPECT_FALSE(keyField()->isEnabled());
    EXPECT_EQ(keyField()->placeholderText(), "Paste a new key to replace it");
    EXPECT_TRUE(shows(*made, "A key is given to this copy"));
    EXPECT_EQ(button("Remove"), nullptr);
    QTest::mouseClick(button("Test Key"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return shows(*made, works); }));
    // The request carries the key from the environment, which shows where the tested key came
    // from.
    EXPECT_EQ(server->requests().at(0).headers["authorization"], "Bearer sk-or-from-env");
}

TEST_F(AIPaneTest, AnEmptyEnvironmentKeyLeavesNothingToEnterOrTest) {
    const ScopedEnvironment empty("OPENROUTER_API_KEY", "");
    pane(KeyStore::keyring());
    EXPECT_FALSE(keyField()->isEnabled());
    EXPECT_EQ(keyField()->placeholderText(), QStringLiteral("sk-or-…"));
    EXPECT_EQ(button("Test Key"), nullptr);
    EXPECT_FALSE(shows(*made, "A key is given to this copy"));
}

TEST_F(AIPaneTest, ATypedKeyIsStoredTrimmedAndRemoved) {
    pane();
    EXPECT_TRUE(keyField()->isEnabled());
    EXPECT_EQ(button("Test Key"), nullptr);
    // Spaces alone are trimmed to nothing and do not count as a key.
    type("   ");
    EXPECT_FALSE(shows(*made, savedHere));
    // Typed one character at a time: the newest text is the one that stays.
    type(" sk-x ");
    ASSERT_TRUE(stored("sk-x"));
    ASSERT_TRUE(waitFor([&] { return shows(*made, savedHere); }));
    EXPECT_EQ(keyField()->placeholderText(), "Paste a new key to replace it");

    QTest::mouseClick(button("Remove"), Qt::LeftButton);
    EXPECT_TRUE(stored(std::nullopt));
    EXPECT_EQ(keyField()->text(), QString());
    EXPECT_FALSE(shows(*made, savedHere));
    EXPECT_EQ(keyField()->placeholderText(), QStringLiteral("sk-or-…"));
}

TEST_F(AIPaneTest, TheTestSaysWhatOpenRouterToldAndWaitsForTheKeyBeingWritten) {
    serve({usage});
    keyStore.put("sk-or-old");
    pane();
    ASSERT_TRUE(waitFor([&] { return button("Test Key") != nullptr; }));
    // Keeps the write of the new key pending, so the click below comes while the store still has
    // the old one.
    keyStore.hold();
    type("sk-or-new");
    QTest::mouseClick(button("Test Key"), Qt::LeftButton);
    EXPECT_FALSE(button("Test Key")->isEnabled());
    keyStore.release();
    ASSERT_TRUE(waitFor([&] { return shows(*made, works); }));
    EXPECT_TRUE(button("Test Key")->isEnabled());
    // Exactly one request, with the new key: the test waited for the write and did not first try
    // the old key.
    ASSERT_EQ(server->requests().size(), 1u);
    EXPECT_EQ(server->requests()[0].headers["authorization"], "Bearer sk-or-new");
    EXPECT_EQ(server->requests()[0].target, "/api/v1/key");

    // A new key takes the old sentence away.
    type("sk-or-newer");
    EXPECT_FALSE(shows(*made, works));
}

TEST_F(AIPaneTest, ATestOfAKeyNoLongerInUseSaysNothing) {
    serve({{.hold = true}});
    keyStore.put("sk-or-first");
    pane();
    ASSERT_TRUE(waitFor([&] { return button("Test Key") != nullptr; }));
    QTest::mouseClick(button("Test Key"), Qt::LeftButton);
    // The request has to reach the server before the key changes; otherwise the second key might
    // be the one tested.
    ASSERT_TRUE(waitFor([&] { return server->requests().size() == 1; }));
    type("sk-or-second");
    ASSERT_TRUE(stored("sk-or-second"));
    server.reset();  // the test of the first key ends unanswered
    // The button comes back when the test has ended. Checking sooner would find no failure
    // sentence simply because it was too early.
    ASSERT_TRUE(waitFor([&] { return button("Test Key")->isEnabled(); }));
    EXPECT_FALSE(shows(*made, "OpenRouter could not be reached."));
}

TEST_F(AIPaneTest, KeyringFailuresAreShownAndTheStatusTellsTheTruth) {
    const std::string failure = "The OpenRouter key could not be saved in the keyring. The service is locked.";
    keyStore.fail(failure);
    pane();
    type("sk-or-lost");
    // The store's own sentence is shown word for word.
    ASSERT_TRUE(waitFor([&] { return shows(*made, QString::fromStdString(failure)); }));
    EXPECT_FALSE(shows(*made, savedHere));
    EXPECT_EQ(keyStore.read(), std::nullopt);

    // Removing fails too: the key that stays is still shown as saved.
    keyStore.fail(std::nullopt);
    type("sk-or-kept");
    ASSERT_TRUE(waitFor([&] { return shows(*made, savedHere); }));
    EXPECT_FALSE(shows(*made, QString::fromStdString(failure)));
    keyStore.fail("The OpenRouter key could not be removed from the keyring. The service is locked.");
    QTest::mouseClick(button("Remove"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] {
        return shows(*made, "The OpenRouter key could not be removed from the keyring. The service is locked.");
    }));
    // The failure is shown in place of the saved sentence, although the key is still in the store.
    EXPECT_FALSE(shows(*made, savedHere));
    // The key the store still holds can still be tested or removed.
    EXPECT_NE(button("Remove"), nullptr);
    EXPECT_EQ(keyStore.read(), "sk-or-kept");
}

TEST_F(AIPaneTest, ModelFieldsStoreEveryEdit) {
    pane();
    auto* light = find<QLineEdit>(*made, "anthropic/claude-haiku-5.5");
    ASSERT_NE(light, nullptr);
    // Selecting all and deleting empties the field in one edit.
    light->selectAll();
    QTest::keyClick(light, Qt::Key_Backspace);
    EXPECT_EQ(preferences.string("lightModel"), "");
    // The emptied field shows the default model as its placeholder, while the preference itself is
    // stored as empty.
    EXPECT_EQ(light->placeholderText(), "anthropic/claude-haiku-5.5");
    QTest::keyClicks(light, "x/y");
    EXPECT_EQ(preferences.string("lightModel"), "x/y");
}

}  // namespace
}  // namespace tarvi
