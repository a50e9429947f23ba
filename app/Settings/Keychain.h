#pragma once

#include <optional>
#include <string>

#include "platform/system/UserError.h"

// The user's OpenRouter key: the environment variable OPENROUTER_API_KEY when the process has it,
// else the keyring item of account "openrouter" (through the desktop's secret service). The key
// is never written to a plain file, a log or a message. Nothing is cached: every read asks again.
namespace tarvi::Keychain {

// The key could not be stored in or removed from the keyring. The message never holds the key.
class KeyringError : public UserError {
public:
    using UserError::UserError;
};

// The key in use, or nothing. A present but empty OPENROUTER_API_KEY means no key and the keyring
// is not asked; its value is used as it is, untrimmed. A keyring item that cannot be read, is not
// UTF-8 or is blank is no key.
std::optional<std::string> openRouter();

// Removes the stored key, then stores the new one trimmed of white space when there is one and it
// is not blank (so nothing or a blank text removes the key). Throws KeyringError when the keyring
// cannot be reached or refuses; the key is then stored nowhere. Never touches the environment.
void setOpenRouter(const std::optional<std::string>& key);

}  // namespace tarvi::Keychain
