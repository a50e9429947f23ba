#include "app/Settings/Keychain.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <memory>

#include "platform/text/Unicode.h"

namespace tarvi::Keychain {

namespace {

// The item is named by the program's identifier and the account.
const SecretSchema* schema() {
    static const SecretSchema itemSchema = {
        "app.tarvi.Tarvi",
        SECRET_SCHEMA_NONE,
        {{"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &itemSchema;
}

constexpr const char* account = "openrouter";

struct ErrorDeleter {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorHolder = std::unique_ptr<GError, ErrorDeleter>;

struct ValueDeleter {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};

// Why the secret service failed, for a message; libsecret's texts never carry the secret.
std::string reason(const ErrorHolder& error) {
    return error && error->message != nullptr ? std::string(error->message) : std::string("No reason was given.");
}

// Removes every stored key; finding none is no error. Gives the failure, if any.
ErrorHolder removeStored() {
    GError* raw = nullptr;
    secret_password_clear_sync(schema(), nullptr, &raw, "account", account, nullptr);
    return ErrorHolder(raw);
}

[[noreturn]] void failToSave(const ErrorHolder& error) {
    throw KeyringError("The OpenRouter key could not be saved in the keyring. " + reason(error));
}

}  // namespace

std::optional<std::string> openRouter() {
    if (const char* fromEnvironment = std::getenv("OPENROUTER_API_KEY"); fromEnvironment != nullptr) {
        if (*fromEnvironment == '\0') return std::nullopt;
        return std::string(fromEnvironment);
    }
    GError* raw = nullptr;
    const std::unique_ptr<SecretValue, ValueDeleter> value(
        secret_password_lookup_binary_sync(schema(), nullptr, &raw, "account", account, nullptr));
    if (const ErrorHolder error(raw); error || !value) return std::nullopt;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    const std::string_view stored(bytes, length);
    if (!g_utf8_validate(bytes, static_cast<gssize>(length), nullptr)) return std::nullopt;
    const std::string_view key = Unicode::trimWhiteSpace(stored);
    if (key.empty()) return std::nullopt;
    return std::string(key);
}

void setOpenRouter(const std::optional<std::string>& key) {
    const std::string_view trimmed = key ? Unicode::trimWhiteSpace(*key) : std::string_view();
    if (const ErrorHolder error = removeStored(); error) {
        if (!trimmed.empty()) failToSave(error);
        throw KeyringError("The OpenRouter key could not be removed from the keyring. " + reason(error));
    }
    if (trimmed.empty()) return;
    // libsecret takes a C string; the trimmed key is copied so that it ends where it should.
    const std::string stored(trimmed);
    GError* raw = nullptr;
    secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, "Tarvi: OpenRouter key", stored.c_str(),
                               nullptr, &raw, "account", account, nullptr);
    if (const ErrorHolder error(raw); error) failToSave(error);
}

}  // namespace tarvi::Keychain
