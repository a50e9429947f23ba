/*
 * Adapts Keychain's OpenRouter functions to the KeyStore interface.
 */
#include "app/Settings/KeyStore.h"

#include "app/Settings/Keychain.h"

namespace tarvi {

namespace {

class KeyringStore final : public KeyStore {
public:
    std::optional<std::string> read() override { return Keychain::openRouter(); }
    void write(const std::optional<std::string>& key) override { Keychain::setOpenRouter(key); }
};

}  // namespace

KeyStore& KeyStore::keyring() {
    // Built once, on the first call, even when several threads make it together.
    static KeyringStore store;
    return store;
}

}  // namespace tarvi
