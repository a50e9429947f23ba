#pragma once

#include <optional>
#include <string>

namespace tarvi {

// Where the settings keep the OpenRouter key. Its calls may wait on a desktop service, so they
// are made off the main thread, one at a time (KeyQueue). The real store is the keyring through
// Keychain; tests put one of their own in its place.
class KeyStore {
public:
    virtual ~KeyStore() = default;

    // The key in use, or nothing.
    virtual std::optional<std::string> read() = 0;
    // Stores the key, or removes it given nothing. Throws UserError, whose message is for the
    // person, when the key cannot be stored or removed.
    virtual void write(const std::optional<std::string>& key) = 0;

    // The keyring, where the application keeps the key. Thread-safe.
    static KeyStore& keyring();
};

}  // namespace tarvi
